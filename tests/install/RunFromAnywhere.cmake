# Configures the game in a folder outside the source tree, runs it headless from elsewhere,
# installs it to a fresh prefix, deletes the build folder and runs the installed game.
# cmake -DSOURCE=<tree> -P RunFromAnywhere.cmake   (works in a fresh folder under $TMPDIR or /tmp)
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED SOURCE)
  message(FATAL_ERROR "SOURCE is not set")
endif()
set(tmp /tmp)
if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
  set(tmp $ENV{TMPDIR})
endif()
string(RANDOM LENGTH 10 tag)
set(WORK ${tmp}/jetwash-install-${tag})

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/run)
set(build ${WORK}/build)
set(prefix ${WORK}/prefix)
# The game must find its content by itself: none of the variables the tests use.
unset(ENV{JETWASH_SOURCE_DIR})
unset(ENV{JETWASH_CONTENT_DIR})
set(ENV{XDG_DATA_HOME} ${WORK}/xdg)

function(step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err WORKING_DIRECTORY ${WORK}/run)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
endfunction()

set(launcher)
find_program(CCACHE ccache)
if(CCACHE)
  set(launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${CCACHE} -DCMAKE_C_COMPILER_LAUNCHER=${CCACHE})
endif()
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
if(cores GREATER 8)
  set(cores 8)
endif()
# No optimisation: the quickest build, and five frames need no speed.
step(${CMAKE_COMMAND} -S ${SOURCE} -B ${build} -G Ninja -DCMAKE_BUILD_TYPE= -DJETWASH_TESTS=OFF
     -DJETWASH_BENCH=OFF -DJETWASH_WINDOW=OFF ${launcher})
step(${CMAKE_COMMAND} --build ${build} -j${cores})

# From the build folder, started from an unrelated working folder.
step(${build}/app/jetwash --headless --frames 5 --data-dir ${WORK}/data)

# Installed, with the build folder gone.
step(${CMAKE_COMMAND} --install ${build} --prefix ${prefix})
file(REMOVE_RECURSE ${build})
foreach(f bin/jetwash share/jetwash/content/levels.json share/applications/jetwash.desktop
          share/icons/hicolor/256x256/apps/jetwash.png)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "the install lacks ${f}")
  endif()
endforeach()
file(READ ${prefix}/share/icons/hicolor/256x256/apps/jetwash.png signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "the icon is not a PNG (${signature})")
endif()
file(STRINGS ${prefix}/share/applications/jetwash.desktop desktop)
foreach(line "[Desktop Entry]" "Exec=jetwash" "Icon=jetwash" "Type=Application")
  list(FIND desktop "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the desktop entry lacks ${line}")
  endif()
endforeach()
step(${prefix}/bin/jetwash --headless --frames 5)
step(${prefix}/bin/jetwash --headless --frames 5 --content-dir ${prefix}/share/jetwash/content)

# A wrong --content-dir is one clear message and a refusal, not a start with other content.
execute_process(COMMAND ${prefix}/bin/jetwash --headless --frames 5 --content-dir ${WORK}/nowhere
                RESULT_VARIABLE rc ERROR_VARIABLE err WORKING_DIRECTORY ${WORK}/run)
if(rc EQUAL 0 OR NOT err MATCHES "--content-dir .*nowhere holds no levels.json")
  message(FATAL_ERROR "a wrong --content-dir gave ${rc}: ${err}")
endif()
file(REMOVE_RECURSE ${WORK})
message(STATUS "build folder and install both start with their content")
