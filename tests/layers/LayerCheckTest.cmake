# cmake/LayerCheck.cmake against small trees: what must fail the build and what must not.
# Run with -DSOURCE=<project root> -DWORK=<scratch folder>. A ; in a line is written <semi>.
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
