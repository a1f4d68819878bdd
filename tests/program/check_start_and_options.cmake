# How the program starts as a user starts it: --help, -h and --version print and end with 0 before
# the game starts, an unknown option is ignored; without a display it says so in one line on
# standard error and ends with 1, unless -headless or a video driver is asked for (-headless alone
# says in one line that it stops after start-up); a window that cannot be made is said on standard
# error with a non-zero exit code and no frame-rate block; the diagnostics go to standard error,
# never to standard output.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(no_display --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER)

# Runs the program with the environment changes and arguments; sets code, out and err.
function(run_program)
  cmake_parse_arguments(RUN "" "" "ENV;ARGS" ${ARGN})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK_DIR}/saves ALSOFT_DRIVERS=null ${RUN_ENV}
                          ${PROGRAM} ${RUN_ARGS}
                  WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE run_code OUTPUT_VARIABLE run_out
                  ERROR_VARIABLE run_err TIMEOUT 60)
  set(code "${run_code}" PARENT_SCOPE)
  set(out "${run_out}" PARENT_SCOPE)
  set(err "${run_err}" PARENT_SCOPE)
endfunction()

function(fail what)
  message(FATAL_ERROR "${what}: exit code ${code}\n--- standard output:\n${out}\n--- standard error:\n${err}")
endfunction()

# Usage and version: printed, exit 0, and the game never started (no save area made).
foreach(case "--help|^Usage: skyward" "-h|^Usage: skyward" "--version|^skyward \\(Skyward Barrage\\) [0-9]")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 option)
  list(GET case 1 expected)
  run_program(ENV ${no_display} ARGS ${option})
  if(NOT code EQUAL 0 OR NOT out MATCHES "${expected}" OR NOT err STREQUAL "" OR EXISTS ${WORK_DIR}/saves)
    fail("${option} must print \"${expected}\" alone and end with 0 before the game starts")
  endif()
endforeach()
run_program(ENV ${no_display} ARGS --help)
foreach(option -headless -steps -play -tracefile -unpaced -output -debugoutput --version)
  string(FIND "${out}" "  ${option}" found)
  if(found EQUAL -1)
    fail("the usage does not name ${option}")
  endif()
endforeach()
# The game that runs is the one built into the program, whatever file -game names.
if(NOT out MATCHES "\n  -game FILE +FILE is not read: the program runs the game built into it")
  fail("the usage must say that -game does not run its file")
endif()

# Without a display: one line that says so and how to run, exit 1.
run_program(ENV ${no_display})
string(REGEX MATCHALL "\n" err_lines "${err}")
list(LENGTH err_lines err_count)
if(NOT code EQUAL 1 OR NOT out STREQUAL "" OR NOT err_count EQUAL 1 OR
   NOT err MATCHES "no display.*-headless.*SDL_VIDEODRIVER=offscreen")
  fail("without a display: one line on standard error that says so and how to run, and exit code 1")
endif()

# Headless alone plays nothing and says so in one line on standard error, exit code 0.
run_program(ENV ${no_display} ARGS -headless)
string(REGEX MATCHALL "[^\n]*headless[^\n]*" said "${err}")
list(LENGTH said lines)
if(NOT code EQUAL 0 OR NOT lines EQUAL 1 OR NOT err MATCHES "without -steps.*stops after start-up"
   OR NOT out STREQUAL "")
  fail("-headless alone: one line on standard error that says the run stops after start-up")
endif()
# With a step limit it plays on, without that line.
run_program(ENV ${no_display} ARGS -headless -unpaced -steps 5)
if(NOT code EQUAL 0 OR err MATCHES "stops after start-up")
  fail("-headless -steps 5: played, not stopped after start-up")
endif()

# Asked for: headless, or a driver named; an unknown option is ignored.
run_program(ENV ${no_display} ARGS -headless -unpaced -steps 5 --no-such-option)
if(NOT code EQUAL 0)
  fail("without a display, -headless and an unknown option")
endif()
run_program(ENV ${no_display} SDL_VIDEODRIVER=offscreen ARGS -unpaced -steps 5 -tracefile ${WORK_DIR}/drawn.txt)
if(NOT code EQUAL 0 OR NOT EXISTS ${WORK_DIR}/drawn.txt)
  fail("without a display, the offscreen driver named")
endif()
# Diagnostics are on standard error (the save prefix line, the memory total), script output alone
# on standard output.
if(NOT err MATCHES "SavePrePend = " OR out MATCHES "SavePrePend|Total memory used|minFPS")
  fail("the diagnostics belong on standard error")
endif()

# A driver that cannot open: no window, said on standard error, no frame-rate block anywhere.
run_program(ENV ${no_display} SDL_VIDEODRIVER=x11)
if(code EQUAL 0 OR NOT err MATCHES "the game window could not be made" OR "${out}${err}" MATCHES "minFPS|2147483647")
  fail("a window that cannot be made: said on standard error, a non-zero exit code, no frame-rate block")
endif()
