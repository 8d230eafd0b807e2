# The layer rule catches what it is for: a tree whose includes point down passes, and each kind
# of upward include fails. Run with -DSOURCE=<project root> -DWORK=<scratch folder>.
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
