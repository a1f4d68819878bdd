# Runs the probe game once and checks what the run left behind. MODE "headless": the run ends
# right after the second room's creation code, through the orderly shut-down. MODE "window": the
# offscreen window runs every step, without an audio back end named.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/save)
set(arguments -output ${WORK_DIR}/output.log)
if(MODE STREQUAL "headless")
  list(APPEND arguments -headless)
endif()
# The audio library picks its own back end: on a machine without a sound card there is no output
# device to open.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=ALSOFT_DRIVERS XDG_DATA_HOME=${WORK_DIR}/save
                        SDL_VIDEODRIVER=offscreen ${PROGRAM} ${arguments}
                WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err
                TIMEOUT 120)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "exit code ${code}\n${out}\n${err}")
endif()
file(READ ${WORK_DIR}/output.log log)

set(position 0)
foreach(line "default: apart" "0.0001: equal" "creation code done")
  string(SUBSTRING "${log}" ${position} -1 rest)
  string(FIND "${rest}" "${line}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "\"${line}\" missing or out of order in the output:\n${log}")
  endif()
  math(EXPR position "${position} + ${found} + 1")
endforeach()

string(FIND "${log}" "room start after the creation code" room_start)
if(MODE STREQUAL "headless")
  if(NOT room_start EQUAL -1)
    message(FATAL_ERROR "the headless run went on after the creation code:\n${log}")
  endif()
  if(NOT out STREQUAL "")
    message(FATAL_ERROR "the headless run printed on standard output:\n${out}")
  endif()
elseif(room_start EQUAL -1)
  message(FATAL_ERROR "the windowed run did not reach Room Start:\n${log}")
endif()

# The file the creation code left open was written when the game ended.
file(GLOB_RECURSE written ${WORK_DIR}/save/*probe.txt)
list(LENGTH written count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one probe.txt in the save area, found: ${written}")
endif()
file(READ ${written} text)
if(NOT text MATCHES "^left open")
  message(FATAL_ERROR "probe.txt holds \"${text}\"")
endif()

# Without an output device audio is switched off once, with at most one line (none with a device).
string(REGEX MATCHALL "[^\n]*([Aa]udio|OpenAL|AL[ _][Ee]rror|alut|ALSOFT)[^\n]*" audio_lines "${out}\n${err}")
list(LENGTH audio_lines audio_count)
if(audio_count GREATER 1)
  message(FATAL_ERROR "${audio_count} audio lines:\n${out}\n${err}")
endif()
# A failed device open switches audio off: the game then asks the audio system as without audio.
if(MODE STREQUAL "window")
  # The debug console's line, on standard error.
  string(FIND "${err}" "alutInit failed" no_device)
  if(no_device EQUAL -1)
    set(expected "sound system: new")
  else()
    set(expected "sound system: legacy or none")
  endif()
  string(FIND "${log}" "${expected}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "expected \"${expected}\":\n${out}\n${log}")
  endif()
endif()
foreach(noise "GAMEPAD:" "gamepadcount")
  string(FIND "${out}" "${noise}" found)
  if(NOT found EQUAL -1)
    message(FATAL_ERROR "\"${noise}\" on standard output:\n${out}")
  endif()
endforeach()
