# Fails when a source file includes a header of a layer above its own, or when a file in
# engine/ names what the game is about. Run with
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

# The engine knows nothing of washing. Every file under engine/ (code, shaders, scripts, CMake)
# is split into words, at anything that is not a letter and where a lower-case letter meets an
# upper-case one ("uDirtMask" is u + Dirt + Mask). A word that is one of the game's own, alone
# or with a plural or verb ending, fails the build: dirt, hose, nozzle, coin, wash (+ s, es,
# ed, er, ing). So "Dirty" (a changed rectangle), "whose", "those", "coincide" and the product
# name "Jetwash" pass; the game's words belong in game/.
set(game_words "dirt|hose|nozzle|coin|wash")
set(endings "s|es|ed|er|ing")
file(GLOB_RECURSE engine_files "${ROOT}/engine/*")
set(named "")
foreach(f ${engine_files})
  # Cheap first pass over whole lines, any case; the few lines it keeps are split into words.
  file(STRINGS "${f}" lines REGEX "[Dd][Ii][Rr][Tt]|[Hh][Oo][Ss][Ee]|[Nn][Oo][Zz][Zz][Ll][Ee]|[Cc][Oo][Ii][Nn]|[Ww][Aa][Ss][Hh]")
  foreach(line ${lines})
    string(REGEX REPLACE "([a-z])([A-Z])" "\\1 \\2" words "${line}")
    string(TOLOWER " ${words} " words)
    if(words MATCHES "[^a-z](${game_words})(${endings})?[^a-z]")
      file(RELATIVE_PATH rel "${ROOT}" "${f}")
      string(STRIP "${line}" line)
      string(APPEND named "  ${rel}: \"${CMAKE_MATCH_1}\" in: ${line}\n")
    endif()
  endforeach()
endforeach()
if(named)
  message(FATAL_ERROR "engine/ names what the game is about (move it to game/):\n${named}")
endif()
file(TOUCH "${STAMP}")
