# A build may take the files the build tools generate (the art, sounds and music, the packed game,
# the window's icons) from another build of the same sources instead of making them again: the test
# command's sanitizer build takes the plain build's.
set(GENERATED_FROM "" CACHE PATH "A build of the same sources whose generated files this build takes")

# Copies files below the other build into the same places below this one.
function(take_generated_files)
  set(outputs "")
  set(inputs "")
  set(copies "")
  foreach(path IN LISTS ARGN)
    list(APPEND outputs ${CMAKE_BINARY_DIR}/${path})
    list(APPEND inputs ${GENERATED_FROM}/${path})
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different ${GENERATED_FROM}/${path}
         ${CMAKE_BINARY_DIR}/${path})
  endforeach()
  # A long list (the game sources' tags) is named by its count.
  list(LENGTH ARGN count)
  set(what "${ARGN}")
  if(count GREATER 4)
    set(what "${count} files")
  endif()
  add_custom_command(OUTPUT ${outputs} ${copies} DEPENDS ${inputs}
                     COMMENT "Taking the generated ${what} from ${GENERATED_FROM}" VERBATIM)
endfunction()
