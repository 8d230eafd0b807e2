# cmake/LayerCheck.cmake catches what it is for. Run with -DSOURCE=<project root>
# -DWORK=<scratch folder>.
# First the includes: a tree whose includes point down passes, and each kind of upward include
# fails.
set(check ${SOURCE}/cmake/LayerCheck.cmake)

function(make_tree root)
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/engine/core/A.h "#pragma once\n")
  file(WRITE ${root}/game/model/M.h "#include \"engine/core/A.h\"\n")
  file(WRITE ${root}/game/flow/F.h "#include \"game/model/M.h\"\n")
  file(WRITE ${root}/game/ui/U.h "#include \"game/flow/F.h\"\n")
  file(WRITE ${root}/scenes/S.cpp "#include \"game/ui/U.h\"\n")
endfunction()

function(run_check root expect_ok what)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -DSTAMP=${root}/stamp -P ${check}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect_ok AND NOT rc EQUAL 0)
    message(FATAL_ERROR "${what}: the check refused a tree that points down:\n${err}")
  elseif(NOT expect_ok AND rc EQUAL 0)
    message(FATAL_ERROR "${what}: the check let an upward include through")
  endif()
endfunction()

make_tree(${WORK}/good)
run_check(${WORK}/good TRUE "layered tree")

foreach(case
    "game/model/Bad.cpp|game/flow/F.h"
    "game/model/Bad.h|game/ui/U.h"
    "game/flow/Bad.cpp|game/ui/U.h"
    "engine/core/Bad.cpp|game/model/M.h"
    "game/ui/Bad.cpp|scenes/S.h")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 file)
  list(GET parts 1 header)
  make_tree(${WORK}/bad)
  file(WRITE ${WORK}/bad/${file} "  #  include \"${header}\"\n")
  run_check(${WORK}/bad FALSE "${file} including ${header}")
endforeach()

# Then single files: what must fail the build and what must not. A ; in a line is written <semi>.
set(cases
  "pass|engine/a.h|void MarkDirty()<semi> RectInt TakeDirtyRect()<semi> // whose, those, coincide, Jetwash, JETWASH_FONT_DIR"
  "pass|game/model/a.h|// the model may name dirt, hoses, nozzles and coins"
  "fail|engine/a.cpp|uniform sampler2D uDirtMask<semi>"
  "fail|engine/a.h|static AudioClipRef HoseRotate()<semi>"
  "fail|engine/gl/a.cpp|// two nozzles"
  "fail|engine/a.h|// \"Coins\": 160"
  "fail|engine/a.glsl|// a washed spot"
  "fail|engine/a.h|#define WASH 1"
  "fail|engine/a.h|#include \"game/model/a.h\""
  "fail|game/model/a.h|#include \"game/ui/a.h\"")
set(failures "")
set(n 0)
foreach(entry ${cases})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 expect)
  list(GET parts 1 path)
  list(GET parts 2 text)
  math(EXPR n "${n} + 1")
  set(root "${WORK}/case-${n}")
  file(REMOVE_RECURSE "${root}")
  string(REPLACE "<semi>" ";" text "${text}")
  file(WRITE "${root}/${path}" "${text}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -DSTAMP=${root}/stamp -P ${SOURCE}/cmake/LayerCheck.cmake
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if(expect STREQUAL "pass" AND NOT result EQUAL 0)
    string(APPEND failures "  should pass, failed: ${path}: ${text}\n")
  elseif(expect STREQUAL "fail" AND result EQUAL 0)
    string(APPEND failures "  should fail, passed: ${path}: ${text}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "LayerCheck.cmake:\n${failures}")
endif()
