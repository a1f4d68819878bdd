# A game of its own, built as the program is: the packer turns the game's data folder into the
# packed game, its descriptor unit and its records header (game_variables.h, which the game's code
# includes), and the packed game is embedded by an assembler source.

# Packs DATA into <current binary folder>/generated/ and sets <sources> to the generated sources a
# target compiles to have the game: the descriptor, the embedded data and the records header. The
# game's code, the sources below the CODE folders, gives each object's fixed variables.
#   pack_game_data(<sources> DATA <data folder> CODE <code folder>...)
function(pack_game_data sources)
  cmake_parse_arguments(GAME "" "DATA" "CODE" ${ARGN})
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/generated)
  set(form ${generated}/game.form)
  set(descriptor ${generated}/game_descriptor.cpp)
  set(variables ${generated}/game_variables.h)
  file(GLOB_RECURSE data_files CONFIGURE_DEPENDS ${GAME_DATA}/*)
  set(code_options)
  set(code_files)
  foreach(folder ${GAME_CODE})
    list(APPEND code_options --code ${folder})
    file(GLOB_RECURSE folder_files CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    list(APPEND code_files ${folder_files})
  endforeach()
  add_custom_command(
    OUTPUT ${form} ${descriptor} ${variables}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}
    COMMAND packer --data ${GAME_DATA} ${code_options} --form ${form} --descriptor ${descriptor}
            --variables ${variables}
    DEPENDS packer ${data_files} ${code_files}
    COMMENT "Packing the game data of ${GAME_DATA}"
    VERBATIM)
  set(GAME_FORM ${form})
  configure_file(${PROJECT_SOURCE_DIR}/game/embed_game_data.S.in ${generated}/embed_game_data.S @ONLY)
  set_source_files_properties(${generated}/embed_game_data.S PROPERTIES OBJECT_DEPENDS ${form})
  set(${sources} ${descriptor} ${generated}/embed_game_data.S ${variables} PARENT_SCOPE)
endfunction()

# The game's program: the engine's entry point, the game's code and its packed DATA, linked with
# the engine. The game's code finds game_variables.h on the include path.
#   add_packed_game(<target> DATA <data folder> SOURCES <the game's code>...)
function(add_packed_game target)
  cmake_parse_arguments(GAME "" "DATA" "SOURCES" ${ARGN})
  pack_game_data(packed DATA ${GAME_DATA} CODE ${CMAKE_CURRENT_SOURCE_DIR})
  add_executable(${target} ${PROJECT_SOURCE_DIR}/engine/runner/main.cpp ${GAME_SOURCES} ${packed})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)
  target_link_libraries(${target} PRIVATE engine)
endfunction()
