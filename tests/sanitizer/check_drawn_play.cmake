# Plays the drawn tour of tests/sanitizer/drawn_play.play through the program, drawn offscreen into
# the software GL driver with the default settings and silent audio: the run must end by itself at
# its last step with exit code 0 (a memory fault stops a sanitizer build at once, with its report),
# having passed every room of the tour.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/saves)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK_DIR}/saves SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
          ${PROGRAM} -unpaced -play ${PLAY} -tracefile ${WORK_DIR}/trace.txt
  WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "exit code ${code}\n${out}\n${err}")
endif()
file(READ ${WORK_DIR}/trace.txt trace)
foreach(room rm_menu rm_shipselect rm_stage1 rm_bossrush)
  if(NOT trace MATCHES "(^|\n)room [0-9]+ ${room}\n")
    message(FATAL_ERROR "the play never reached ${room}:\n${trace}")
  endif()
endforeach()
string(REGEX MATCHALL "(^|\n)room [0-9]+ rm_init\n" boots "${trace}")
list(LENGTH boots boot_count)
if(boot_count LESS 2)
  message(FATAL_ERROR "F2 did not restart the game from its boot room:\n${trace}")
endif()
if(NOT trace MATCHES "\nend 4000\n$")
  message(FATAL_ERROR "the play did not run to its last step:\n${trace}")
endif()
if(err MATCHES "AddressSanitizer|runtime error:")
  message(FATAL_ERROR "the sanitizer reported:\n${err}")
endif()
