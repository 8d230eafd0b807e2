# The WebAssembly build (preset `web`, emscripten's toolchain). Emscripten's sysroot hides the
# Debian headers, and its ports cannot be fetched here: the header-only libraries come from a
# folder of links to exactly those Debian headers (never the whole of /usr/include, whose C
# library would shadow emscripten's), and the window is the html5.h backend.
set(JETWASH_WINDOW OFF CACHE BOOL "" FORCE)
set(JETWASH_TESTS OFF CACHE BOOL "" FORCE)
set(JETWASH_BENCH OFF CACHE BOOL "" FORCE)
set(JETWASH_FUZZ OFF CACHE BOOL "" FORCE)

set(JETWASH_WEB_SYSTEM_INCLUDE ${CMAKE_BINARY_DIR}/system-include)
file(MAKE_DIRECTORY ${JETWASH_WEB_SYSTEM_INCLUDE})
foreach(entry nlohmann glm stb CLI)
  if(NOT EXISTS /usr/include/${entry})
    message(FATAL_ERROR "web build: /usr/include/${entry} is missing (run scripts/setup.sh)")
  endif()
  if(NOT EXISTS ${JETWASH_WEB_SYSTEM_INCLUDE}/${entry})
    file(CREATE_LINK /usr/include/${entry} ${JETWASH_WEB_SYSTEM_INCLUDE}/${entry} SYMBOLIC)
  endif()
endforeach()

# Content and save parsing report bad files through exceptions: keep them (emscripten's default
# turns every throw into an abort).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# libc++ 13 has coroutines under experimental/ only; the shim folder comes before the sysroot.
add_compile_options(-isystem ${PROJECT_SOURCE_DIR}/cmake/web/include -Wno-deprecated-experimental-coroutine)

foreach(lib nlohmann_json::nlohmann_json glm::glm CLI11::CLI11)
  add_library(${lib} INTERFACE IMPORTED)
  set_target_properties(${lib} PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${JETWASH_WEB_SYSTEM_INCLUDE}
                                          INTERFACE_INCLUDE_DIRECTORIES ${JETWASH_WEB_SYSTEM_INCLUDE})
endforeach()
add_library(jetwash_stb INTERFACE)
target_include_directories(jetwash_stb SYSTEM INTERFACE ${JETWASH_WEB_SYSTEM_INCLUDE}/stb)
# No threads in the web build (no SharedArrayBuffer needed, so any host can serve it): work
# that would go to a thread runs in place.
add_library(Threads::Threads INTERFACE IMPORTED)
