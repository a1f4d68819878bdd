# The engine, the game and the test programs are compiled in unity groups (CMake's UNITY_BUILD in
# GROUP mode): a few sources of one folder in one generated file, so that the headers they share are
# read and their inline code compiled once a group. With FOLDER_DEPTH n a group takes the sources below
# each folder n levels deep (tests/engine with 2), so that small folders share one. A source named in
# ALONE keeps an object of its own. The groups are cut from LAYOUT when it is given (SOURCES and
# the sources that another configuration of the target adds), so that each configuration's groups
# are the same sources, less those it leaves out. A source added or removed shifts every later group
# of its key, so no two sources of one key (a target's groups of one folder) may share a file-local
# name, and no source of a group may leave a file-scope `using namespace` behind; tools/check_sources.py
# checks both and that each source compiles alone. -DUNITY_SOURCES=OFF compiles source by source.
option(UNITY_SOURCES "Compile the engine, the game and the test programs in unity groups" ON)

function(add_unity_sources target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SIZE;FOLDER_DEPTH" "SOURCES;ALONE;LAYOUT")
  if(NOT arg_SIZE)
    set(arg_SIZE 12)
  endif()
  target_sources(${target} PRIVATE ${arg_SOURCES})
  if(NOT UNITY_SOURCES)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # GCC reads an included source as a header, where a file-local type used by a type of the file is
  # worth a warning; each source is its own main file as far as its names go.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  # A unity file includes its sources by their full path: the reports name them (__FILE__,
  # source_location) below the root, as the error channel names a source compiled alone.
  target_compile_options(${target} PRIVATE -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
  set(folder_keys "")
  if(NOT arg_LAYOUT)
    set(arg_LAYOUT ${arg_SOURCES})
  endif()
  foreach(source IN LISTS arg_LAYOUT)
    file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${source})
    if(path IN_LIST arg_ALONE)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      continue()
    endif()
    get_filename_component(folder ${path} DIRECTORY)
    if(arg_FOLDER_DEPTH)
      string(REPLACE "/" ";" parts "${folder}")
      list(LENGTH parts depth)
      if(depth GREATER arg_FOLDER_DEPTH)
        list(SUBLIST parts 0 ${arg_FOLDER_DEPTH} parts)
        list(JOIN parts "/" folder)
      endif()
    endif()
    string(MAKE_C_IDENTIFIER "${folder}" key)
    if(NOT key IN_LIST folder_keys)
      list(APPEND folder_keys ${key})
      set(count_${key} 0)
    endif()
    math(EXPR part "${count_${key}} / ${arg_SIZE}")
    math(EXPR count_${key} "${count_${key}} + 1")
    if(source IN_LIST arg_SOURCES)
      set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${key}_${part})
    endif()
  endforeach()
endfunction()
