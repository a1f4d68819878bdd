#!/bin/sh
# Builds this game as a project outside the repository builds a game of its own, by the commands
# of docs/making-a-game.md, into the current folder:
#   sh build_outside.sh <the repository> <a build of it>
set -eu
SKYWARD=$(cd "$1" && pwd)
BUILD=$(cd "$2" && pwd)
GAME=$(cd "$(dirname "$0")" && pwd)
CXX=${CXX:-c++}

# Pack the data: the packed game, its descriptor unit and the header of its records.
mkdir -p gen
"$BUILD/tools/packer" --data "$GAME/data" --form gen/game.form \
  --descriptor gen/game_descriptor.cpp --variables gen/game_variables.h
sed "s|@GAME_FORM@|$PWD/gen/game.form|" "$SKYWARD/game/embed_game_data.S.in" >gen/embed_game_data.S

# Compile the game's code, the descriptor, the engine's entry point and the embedded data.
CXXFLAGS="-std=c++20 -O2 -ffp-contract=off -I$SKYWARD -Igen"
"$CXX" $CXXFLAGS -c "$GAME/bounce.cpp" -o gen/bounce.o
"$CXX" $CXXFLAGS -c gen/game_descriptor.cpp -o gen/game_descriptor.o
"$CXX" $CXXFLAGS -c "$SKYWARD/engine/runner/main.cpp" -o gen/main.o
"$CXX" -c gen/embed_game_data.S -o gen/embed_game_data.o

# Link them with the engine's libraries, in this order, and the system libraries they use.
"$CXX" -o bounce gen/main.o gen/bounce.o gen/game_descriptor.o gen/embed_game_data.o \
  "$BUILD/engine/libengine.a" "$BUILD/platform/libplatform.a" \
  "$BUILD/engine/libimage_decoders.a" "$BUILD/engine/libengine_base.a" \
  $(pkg-config --libs sdl2 epoxy x11 freetype2 libutf8proc libpng libjpeg libgif zlib \
    openal freealut vorbisidec ogg json-c libzip libcurl box2d) -pthread
