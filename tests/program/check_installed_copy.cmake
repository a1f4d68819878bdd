# Installs the build into a prefix of its own, makes it read-only and runs the installed program
# headless from there, by another account when this one is root (for which nothing is read-only):
# the program finds what it needs beside itself and saves into that player's own save area.
execute_process(COMMAND mktemp -d /tmp/installed_copy_XXXXXX OUTPUT_VARIABLE root OUTPUT_STRIP_TRAILING_WHITESPACE)
set(prefix ${root}/prefix)
set(home ${root}/home)
file(MAKE_DIRECTORY ${home})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)

function(finish message)
  execute_process(COMMAND chmod -R u+w ${root})
  file(REMOVE_RECURSE ${root})
  if(message)
    message(FATAL_ERROR "${message}")
  endif()
endfunction()

if(NOT code EQUAL 0)
  finish("the install failed:\n${out}\n${err}")
endif()
foreach(path bin/skyward lib/skyward/skyward lib/skyward/libnsfs.so lib/skyward/libPVALP.so lib/skyward/music.ini
        lib/skyward/music share/applications/skyward.desktop share/icons/hicolor/32x32/apps/skyward.png)
  if(NOT EXISTS ${prefix}/${path})
    finish("${path} was not installed:\n${out}")
  endif()
endforeach()
file(READ ${prefix}/share/applications/skyward.desktop desktop)
if(NOT desktop MATCHES "\nExec=skyward\n" OR NOT desktop MATCHES "\nIcon=skyward\n")
  finish("the desktop entry does not start the program with its icon:\n${desktop}")
endif()

# Read-only, and run through the link in bin as a player would.
execute_process(COMMAND chmod -R a-w ${prefix})
execute_process(COMMAND chmod 755 ${root})
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
set(as_player)
if(uid EQUAL 0)
  find_program(SETPRIV setpriv)
  if(NOT SETPRIV)
    finish("running as root needs setpriv to run the installed copy as another account")
  endif()
  execute_process(COMMAND chown 65534:65534 ${home})
  set(as_player ${SETPRIV} --reuid=65534 --regid=65534 --clear-groups)
endif()
execute_process(COMMAND ${as_player} ${CMAKE_COMMAND} -E env HOME=${home} XDG_DATA_HOME=${home}/data
                        ALSOFT_DRIVERS=null --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
                        ${prefix}/bin/skyward -headless -unpaced -steps 300 -tracefile ${home}/trace.txt
                WORKING_DIRECTORY ${home} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT code EQUAL 0)
  finish("the installed copy: exit code ${code}\n${out}\n${err}")
endif()
if(err MATCHES "failed to start|cannot")
  finish("the installed copy did not find what it needs:\n${err}")
endif()
file(READ ${home}/trace.txt trace)
if(NOT trace MATCHES "(^|\n)end 300\n$")
  finish("the installed copy's trace does not close with its end line:\n${trace}")
endif()
if(NOT EXISTS ${home}/data/SkywardBarrage/score.qzr)
  finish("the installed copy saved nothing into the player's save area")
endif()
finish("")
