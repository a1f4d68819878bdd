# Runs the program headless with the verbose console on and checks its start-up log: the steps in
# order, one "Process Chunk" line per chunk, an exit code of 0. The log is looked for on standard
# output and in the "-output" file (headless consoles may write only there).
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${PROGRAM} -headless -debugoutput ${WORK_DIR}/debug.log -output ${WORK_DIR}/output.log
                WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err
                TIMEOUT 60)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "exit code ${code}\n${out}\n${err}")
endif()
set(log "${out}")
if(EXISTS ${WORK_DIR}/output.log)
  file(READ ${WORK_DIR}/output.log file_log)
  string(APPEND log "${file_log}")
endif()
set(position 0)
foreach(step "Quoxa Games Runner v1.0" "RunnerLoadGame: " "Reading File " "IFF wad found" "Get Resolution"
        "Get Header Information" "InitPVLFunctions" "HighScore..Game..Math..Graphic..Action..File..Resource..Interaction..3D..Particle..Misc..DS..Sound..Physics..Gamepad..Buffers..Networking..Shaders..Quoxa..Fini"
        "Create Window" "Init Graphics" "IO Init" "Process Messages" "Splash!" "Start Frame"
        "Part Create Textures" "Debug Init Remote Interface" "VM Init" "Create Score Form" "Create Load Form"
        "Create Error Form" "Do The Work" "LoadGameData()" "initialise everything!"
        "Process Chunk: GEN8   " "Process Chunk: OPTN   " "Process Chunk: LANG   " "Process Chunk: EXTN   "
        "Process Chunk: SOND   " "Process Chunk: AGRP   " "Process Chunk: SPRT   " "Process Chunk: BGND   "
        "Process Chunk: PATH   " "Process Chunk: SCPT   " "Process Chunk: GLOB   " "Process Chunk: SHDR   "
        "Process Chunk: FONT   " "Process Chunk: TMLN   " "Process Chunk: OBJT   " "Process Chunk: ROOM   "
        "Process Chunk: DAFL   0" "Process Chunk: TPAG   " "Process Chunk: CODE   0" "Process Chunk: VARI   0"
        "Process Chunk: FUNC   0" "Process Chunk: STRG   " "Process Chunk: TXTR   " "Process Chunk: AUDO   "
        "PrepareGame()" "Extension_Prepare() " "Code_Constant_Prepare() " "Script_Prepare() "
        "TimeLine_Prepare() " "Object_Prepare() " "Room_Prepare() " "Sound_Prepare() " "InitGraphics() "
        "Finished PrepareGame() " "Run_Start")
  string(SUBSTRING "${log}" ${position} -1 rest)
  string(FIND "${rest}" "${step}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "\"${step}\" missing or out of order in the start-up log:\n${log}")
  endif()
  math(EXPR position "${position} + ${found} + 1")
endforeach()
string(REGEX MATCHALL "Process Chunk: " chunks "${log}")
list(LENGTH chunks count)
if(NOT count EQUAL 24)
  message(FATAL_ERROR "expected 24 chunk lines, found ${count}")
endif()
