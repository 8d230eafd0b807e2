# Fails when a source file includes a header of a layer above its own. Run with
# -DROOT=<project root> -DSTAMP=<file to touch on success>.
set(layers
  "engine|game/|scenes/|autoplay/|app/"
  "game/model|game/flow/|game/ui/|scenes/|autoplay/|app/"
  "game/flow|game/ui/|scenes/|autoplay/|app/"
  "game/ui|scenes/|autoplay/|app/"
  "scenes|autoplay/|app/"
  "autoplay|app/")
set(faults "")
foreach(entry ${layers})
  string(REPLACE "|" ";" parts "${entry}")
  list(POP_FRONT parts dir)
  list(JOIN parts "|" above)
  file(GLOB_RECURSE files "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.cpp")
  foreach(f ${files})
    file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${above})")
    foreach(line ${lines})
      file(RELATIVE_PATH rel "${ROOT}" "${f}")
      string(STRIP "${line}" line)
      string(APPEND faults "  ${rel}: ${line}\n")
    endforeach()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Includes that point up a layer (ui -> flow -> model -> engine):\n${faults}")
endif()
file(TOUCH "${STAMP}")
