#!/bin/sh
# Builds this game as a project outside the repository builds a game of its own, into the current
# folder: the game's data and code are copied there, and the commands of docs/making-a-game.md run
# there as the guide shows them, with its two folders set:
#   sh build_outside.sh <the repository> <a build of it>
# CXX, when set, is the compiler the guide's "c++" runs.
set -eu
SKYWARD=$(cd "$1" && pwd)
BUILD=$(cd "$2" && pwd)
GAME=$(cd "$(dirname "$0")" && pwd)

# The game's folder: data/ and bounce.cpp.
rm -rf data
cp -R "$GAME/data" data
cp "$GAME/bounce.cpp" bounce.cpp

if [ -n "${CXX:-}" ]; then
  mkdir -p compiler
  ln -sf "$(command -v "$CXX")" compiler/c++
  PATH=$PWD/compiler:$PATH
fi

# The guide's first block of shell commands, whole; only its SKYWARD and BUILD lines are replaced.
awk '!done && /^```sh$/ { on = 1; next } on && /^```$/ { on = 0; done = 1 } on' \
  "$SKYWARD/docs/making-a-game.md" |
  sed -e "s|^SKYWARD=.*|SKYWARD='$SKYWARD'|" -e "s|^BUILD=.*|BUILD='$BUILD'|" >guide_commands.sh
sh -eu guide_commands.sh
