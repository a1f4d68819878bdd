# Console output into a pipe whose reader has gone: the program neither dies of the broken pipe nor
# stops the game; it stops writing there, and the trace and the saves are whole.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/saves)
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK_DIR}/saves ALSOFT_DRIVERS=null
                        SDL_VIDEODRIVER=offscreen
                        ${PROGRAM} -headless -unpaced -steps 300 -tracefile ${WORK_DIR}/trace.txt
                        -debugoutput /dev/stdout
                COMMAND head -c 40
                WORKING_DIRECTORY ${WORK_DIR} RESULTS_VARIABLE codes OUTPUT_VARIABLE out ERROR_VARIABLE err
                TIMEOUT 60)
list(GET codes 0 code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "exit code ${code} (141 is the broken pipe's signal)\n${err}")
endif()
file(READ ${WORK_DIR}/trace.txt trace)
if(NOT trace MATCHES "(^|\n)end 300\n$")
  message(FATAL_ERROR "the trace does not close with its end line:\n${trace}")
endif()
foreach(name score.qzr unlock.qzr)
  if(NOT EXISTS ${WORK_DIR}/saves/SkywardBarrage/${name})
    message(FATAL_ERROR "no ${name} in the save area")
  endif()
endforeach()
# Said once, then left alone.
string(REGEX MATCHALL "the console output cannot be written" said "${err}")
list(LENGTH said count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "the failed stream was told ${count} times:\n${err}")
endif()
