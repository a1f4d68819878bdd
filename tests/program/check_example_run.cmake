# Runs the example game of docs/making-a-game.md headless and checks what it does: its ball
# bounces off the room's sides, one line on the output console each time, and the game ends itself
# at the third bounce with exit code 0, long before the step limit. With BUILD_SCRIPT the game is
# first built by the guide's commands, as a project outside the repository builds it.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/outside)
if(BUILD_SCRIPT)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env CXX=${CXX} sh ${BUILD_SCRIPT} ${SOURCE_DIR} ${BUILD_DIR}
                  WORKING_DIRECTORY ${WORK_DIR}/outside RESULT_VARIABLE code OUTPUT_VARIABLE out
                  ERROR_VARIABLE err TIMEOUT 300)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the guide's build of the example failed: ${code}\n${out}\n${err}")
  endif()
  set(PROGRAM ${WORK_DIR}/outside/bounce)
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK_DIR}/save ALSOFT_DRIVERS=null
                        ${PROGRAM} -headless -unpaced -steps 2000 -output ${WORK_DIR}/output.log
                WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err
                TIMEOUT 120)
if(NOT code EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "exit code ${code}, and a headless run prints nothing on standard output:\n${out}\n${err}")
endif()
file(READ ${WORK_DIR}/output.log log)
if(NOT log STREQUAL "bounce 1\nbounce 2\nbounce 3\n")
  message(FATAL_ERROR "expected three bounces and the end of the game, the output console holds:\n${log}\n${err}")
endif()

# The usage and the version name the game built in, not the repository's own.
foreach(case "--version|^bounce \\(Bounce\\) [0-9]" "--help|^Usage: bounce \\[option\\]\\.\\.\\.\nPlays Bounce in a window\\.\n")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 option)
  list(GET fields 1 expected)
  execute_process(COMMAND ${PROGRAM} ${option} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 60)
  if(NOT code EQUAL 0 OR NOT out MATCHES "${expected}" OR out MATCHES "Skyward|skyward")
    message(FATAL_ERROR "${option}: exit code ${code}, and the text should name the example game:\n${out}\n${err}")
  endif()
endforeach()
