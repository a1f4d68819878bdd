# Builds an engine user's first game (tests/program/first_game: a ship moved by the arrows, a beep
# on Space, two rooms, text drawn) by the commands of docs/making-a-game.md exactly, taken from
# the guide itself, as a project outside the repository; then plays it headless through a play
# script and checks its output and its trace.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(COPY ${GAME_DIR}/data ${GAME_DIR}/first_game.cpp DESTINATION ${WORK_DIR})

# The guide's build, the shell block of its section on building outside the repository, run with
# this repository and its build for SKYWARD and this game for bounce.
file(READ ${SOURCE_DIR}/docs/making-a-game.md guide)
string(FIND "${guide}" "## Building it outside the repository" section)
if(section EQUAL -1)
  message(FATAL_ERROR "docs/making-a-game.md has no section on building outside the repository")
endif()
string(SUBSTRING "${guide}" ${section} -1 guide)
string(FIND "${guide}" "```sh\n" begin)
if(begin EQUAL -1)
  message(FATAL_ERROR "the guide's section on building outside the repository has no sh block")
endif()
math(EXPR begin "${begin} + 6")
string(SUBSTRING "${guide}" ${begin} -1 guide)
string(FIND "${guide}" "```" end)
string(SUBSTRING "${guide}" 0 ${end} commands)
string(REGEX REPLACE "SKYWARD=[^\n]*" "SKYWARD=${SOURCE_DIR}" commands "${commands}")
string(REGEX REPLACE "BUILD=[^\n]*" "BUILD=${BUILD_DIR}" commands "${commands}")
string(REPLACE "bounce" "first_game" commands "${commands}")
file(WRITE ${WORK_DIR}/build_by_the_guide.sh "set -eu\n${commands}")
execute_process(COMMAND sh ${WORK_DIR}/build_by_the_guide.sh WORKING_DIRECTORY ${WORK_DIR}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 400)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the guide's build of the first game failed: ${code}\n${commands}\n${out}\n${err}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK_DIR}/save ALSOFT_DRIVERS=null
                        ${WORK_DIR}/first_game -headless -unpaced -play ${GAME_DIR}/first_game.play
                        -tracefile ${WORK_DIR}/trace.txt -output ${WORK_DIR}/output.log
                WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err
                TIMEOUT 120)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the first game's run ended with ${code}:\n${out}\n${err}")
endif()
file(READ ${WORK_DIR}/output.log log)
if(NOT log STREQUAL "beep 1\nto the second room\n")
  message(FATAL_ERROR "expected one beep and the way into the second room, the output console holds:\n${log}\n${err}")
endif()
# The beep at Space, the second room as the ship passes x 150 at 2 a step (from 80, the right arrow
# held from step 20), the arrows in both directions there (from 32), the steps with no key held,
# and no error.
file(READ ${WORK_DIR}/trace.txt trace)
if(trace MATCHES "(^|\n)error ")
  message(FATAL_ERROR "the first game's run met an error:\n${trace}")
endif()
set(EXPECTED_LINES
    "room 0 rm_first"
    "create 0 obj_ship 100000 80 60"
    "sound 10 snd_beep"
    "room 55 rm_second"
    "create 55 obj_ship 100001 32 60"
    "watch 61 obj_ship.x 40"
    "watch 76 obj_ship.x 30"
    "watch 90 obj_ship.idle 26"
    "watch 90 obj_ship.beeps 0"
    "end 90")
foreach(line ${EXPECTED_LINES})
  string(FIND "${trace}" "${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the trace has no line \"${line}\":\n${trace}")
  endif()
endforeach()
