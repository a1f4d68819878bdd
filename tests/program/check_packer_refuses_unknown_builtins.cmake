# The packer against the engine's own tables: the example game's data packs as it is, and with one
# built-in misspelt in a list it is refused with exit code 1 and a message that names the list file
# and the name.
set(cases
  "functions.txt|draw_circle|draw_circel|functions.txt: \"draw_circel\" is no built-in function"
  "functions.txt|show_debug_message|keyboard_chek|functions.txt: \"keyboard_chek\" is no built-in function"
  "variables.txt|hspeed|hspead|variables.txt: \"hspead\" is no built-in variable")
set(index 0)
foreach(case "||" ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(LENGTH fields length)
  set(data ${WORK_DIR}/data_${index})
  file(REMOVE_RECURSE ${data})
  file(COPY ${SOURCE_DIR}/examples/bounce/data/ DESTINATION ${data})
  set(expected "")
  if(length EQUAL 4)
    list(GET fields 0 file)
    list(GET fields 1 from)
    list(GET fields 2 to)
    list(GET fields 3 expected)
    file(READ ${data}/${file} text)
    string(REGEX REPLACE "(^|\n)${from}\n" "\\1${to}\n" changed "${text}")
    if(changed STREQUAL text)
      message(FATAL_ERROR "${file} does not list ${from}")
    endif()
    file(WRITE ${data}/${file} "${changed}")
  endif()
  execute_process(COMMAND ${PACKER} --data ${data} --code ${SOURCE_DIR}/examples/bounce
                          --form ${data}/game.form --descriptor ${data}/game_descriptor.cpp
                          --variables ${data}/game_variables.h
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(expected STREQUAL "")
    if(NOT code EQUAL 0 OR NOT EXISTS ${data}/game.form)
      message(FATAL_ERROR "the example's own data is refused (${code}):\n${err}")
    endif()
  else()
    string(FIND "${err}" "${data}/${expected}" at)
    if(NOT code EQUAL 1 OR at EQUAL -1 OR EXISTS ${data}/game.form)
      message(FATAL_ERROR "${to} in ${file}: exit code ${code}, and the message should name\n"
                          "${data}/${expected}\n${err}")
    endif()
  endif()
  math(EXPR index "${index} + 1")
endforeach()
