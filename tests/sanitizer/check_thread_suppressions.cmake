# The thread sanitizer's suppressions (thread_suppressions.txt) against a stand-in library built
# without the sanitizer under each name they give: a race in the library's own block is suppressed,
# a race of the program's code run on the library's thread is still reported. Without the
# suppressions each race of the stand-in is reported, or the check proves nothing.
# Skipped where the compiler cannot build with the thread sanitizer.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(sources ${CMAKE_CURRENT_LIST_DIR}/thread_standin)

function(count_reports program kind suppressions result)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "TSAN_OPTIONS=suppressions=${suppressions}:exitcode=0" ${program} ${kind}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${program} ${kind} ended with ${code}:\n${out}\n${err}")
  endif()
  string(REGEX MATCHALL "WARNING: ThreadSanitizer" found "${err}")
  list(LENGTH found count)
  set(${result} ${count} PARENT_SCOPE)
  set(last_reports "${err}" PARENT_SCOPE)
endfunction()

file(WRITE ${WORK_DIR}/none.txt "")
set(index 0)
foreach(name swrast_dri.so libopenal.so.1)
  # A folder whose path holds no library's name: a called_from_lib name matching two is an error.
  math(EXPR index "${index} + 1")
  set(dir ${WORK_DIR}/standin${index})
  file(MAKE_DIRECTORY ${dir})
  execute_process(
    COMMAND ${CXX_COMPILER} -x c -O1 -shared -fPIC -o ${dir}/${name} ${sources}/standin_library.c -lpthread
    RESULT_VARIABLE code ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the stand-in library did not build:\n${err}")
  endif()
  execute_process(
    COMMAND ${CXX_COMPILER} -O1 -g -fsanitize=thread -o ${dir}/program ${sources}/standin_program.cpp
            ${dir}/${name} -Wl,-rpath,${dir}
    RESULT_VARIABLE code ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message("SKIPPED: no thread-sanitizer build here:\n${err}")
    return()
  endif()
  foreach(kind 1 2 3)
    count_reports(${dir}/program ${kind} ${WORK_DIR}/none.txt count)
    if(count EQUAL 0)
      message(FATAL_ERROR "${name}: race ${kind} of the stand-in is not reported at all:\n${last_reports}")
    endif()
  endforeach()
  count_reports(${dir}/program 1 ${SUPPRESSIONS} count)
  if(NOT count EQUAL 0)
    message(FATAL_ERROR "${name}: the race in the library's own block is reported:\n${last_reports}")
  endif()
  count_reports(${dir}/program 3 ${SUPPRESSIONS} count)
  if(count EQUAL 0)
    message(FATAL_ERROR "${name}: the race of the program's code on the library's thread is suppressed")
  endif()
endforeach()
