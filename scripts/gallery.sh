#!/usr/bin/env bash
# The look gallery: the same fixed views of every level, every menu and the jet, rendered by
# today's build ("after") and by the build at an older commit ("before", efda095 unless
# GALLERY_BEFORE names another), at 1280x720 and 390x844, under Xvfb with Mesa's software
# renderer and fixed frame steps, so a rerun draws the same pictures. Writes the pictures and
# build/gallery/index.html (before and after side by side per view). A view the older build
# cannot show (an option it lacks) is left out and the page says so.
#   bash scripts/gallery.sh                 # both builds, both sizes
#   GALLERY_BEFORE=none bash scripts/gallery.sh   # today's build only
#   GALLERY_SIZES=1280x720 bash scripts/gallery.sh
#   JOBS=2 bash scripts/gallery.sh          # games rendered at once (default 3)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=$root/build/gallery
sizes=${GALLERY_SIZES:-"1280x720 390x844"}
jobs=${JOBS:-3}
before_commit=${GALLERY_BEFORE:-efda095}
after_bin=${GALLERY_AFTER:-$root/build/default/app/jetwash}
export LIBGL_ALWAYS_SOFTWARE=1

[ -x "$after_bin" ] || { echo "gallery: no game at $after_bin (build it first: cmake --build --preset default)" >&2; exit 2; }
builds=(after)
declare -A bin=([after]=$after_bin)
# Each build plays its own commit's content.
declare -A content=([after]=$root/content)
if [ "$before_commit" != none ]; then
  bin[before]=$(bash scripts/build_reference.sh "$before_commit" | tail -n 1)
  content[before]=$(cd "$(dirname "${bin[before]}")/../../.." && pwd)/content
  builds=(before after)
fi
command -v xvfb-run >/dev/null || { echo "gallery: xvfb-run is missing (apt-get install xvfb)" >&2; exit 2; }

rm -rf "$out"
mkdir -p "$out/img" "$out/log"
level_count() { python3 -c 'import json,sys; print(len(json.load(open(sys.argv[1]))["levelList"]))' "$1/levels.json"; }
declare -A count
for build in "${builds[@]}"; do count[$build]=$(level_count "${content[$build]}"); done
levels=${count[after]}

# The views: name|title|the game's arguments|frame of the picture|the option it needs|content
# (empty: the build's own; finish-early: a copy where the first job's finish button shows at 1%).
# A returning player's menus come from one data folder per build and size, prepared by the
# first-start view (consent declined, starter tools bought, the first job started).
views=()
consent_taps="--tap 420:ConsentDecline --tap 460:ConsentDecline --tap 500:ConsentDecline --tap 540:ConsentDecline"
views+=("consent|First start: the consent form|--frames 581|580|--tap")
views+=("first_tools|First start: the tool menu|--frames 621 $consent_taps|620|--tap")
views+=("main_menu|Main menu|--frames 91|90|--tap")
views+=("tool_menu|Tool menu|--frames 131 --tap 100:PlayButton|130|--tap")
views+=("level_list|Level list|--frames 171 --tap 100:PlayButton --tap 130:PlayButton|170|--tap")
views+=("settings|Settings|--frames 141 --tap 100:SettingsButton|140|--tap")
views+=("characters|Characters|--frames 141 --tap 100:CharactersButton|140|--tap")
views+=("message_box|A message box (buying a character without the gems for it)|--frames 201 --tap 100:CharactersButton --tap 130:NextButton --tap 160:BuyButton|200|--tap")
views+=("level_start|The first job, as it starts|--frames 301 --tap 100:PlayButton --tap 130:PlayButton --tap 160:PlayButton|300|--tap")
views+=("pause|Pause|--frames 331 --tap 100:PlayButton --tap 130:PlayButton --tap 160:PlayButton --tap 300:PauseButton|330|--tap")
views+=("end_screen|End screen (the first job, finished early: its finish button shows from 1% clean)|--frames 701 --spray-scale 20 --tap 100:PlayButton --tap 130:PlayButton --tap 160:PlayButton --tap 300:TutorialWash --tap 300:WaterButton --tap 420:AutoComplete --tap 480:AutoComplete|700|--tap|finish-early")
views+=("jet|The jet (sandbox, water on)|--scene sandbox --level 0 --frames 121 --sandbox-spray-at 60 --sandbox-spray-frames 200|120|--sandbox-spray-at")
for ((i = 0; i < levels; ++i)); do
  views+=("level_$i|Level $((i + 1)) at its start (sandbox)|--scene sandbox --level $i --frames 61|60|--level")
done

has_option() {  # binary option
  # Read to its end: grep -q would stop early and, under pipefail, the game's broken pipe would
  # count as "no such option".
  "$1" --help 2>/dev/null | grep -- "$2" >/dev/null
}

# Renders one view of one build at one size into img/<build>_<size>_<view>.png.
render() {
  local build=$1 size=$2 view=$3
  local name title args at needs variant
  IFS='|' read -r name title args at needs variant <<<"$view"
  local binary=${bin[$build]}
  export JETWASH_CONTENT_DIR=${content[$build]}
  [ "$variant" = finish-early ] && JETWASH_CONTENT_DIR=$out/content_${build}_finish_early
  local png=$out/img/${build}_${size}_${name}.png
  local log=$out/log/${build}_${size}_${name}.txt
  if [[ $name =~ ^level_[0-9]+$ ]] && [ "${name#level_}" -ge "${count[$build]}" ]; then
    echo "has only ${count[$build]} levels" >"$out/img/${build}_${size}_${name}.skip"
    return 0
  fi
  if ! has_option "$binary" "$needs"; then
    echo "lacks $needs" >"$out/img/${build}_${size}_${name}.skip"
    return 0
  fi
  local data=$out/data/${build}_${size}
  if [[ $name != consent && $name != first_tools && $args != *--scene* ]]; then
    data=$out/data/${build}_${size}_returning/$name
    mkdir -p "$data"
    cp -r "$out/data/${build}_${size}_returning/seed/." "$data/"
  else
    data=$out/data/${build}_${size}_first/$name
    mkdir -p "$data"
  fi
  local step=--fixed-step
  [[ $args == *--frame-step* ]] && step=
  # shellcheck disable=SC2086
  xvfb-run -a -s "-screen 0 1280x900x24" "$binary" --window "$size" $step --data-dir "$data" $args \
    --screenshot-at "$at:$png" >"$log" 2>&1 || echo "exit $?" >>"$log"
  [ -f "$png" ] || echo "drew no picture (see log/${build}_${size}_${name}.txt)" >"$out/img/${build}_${size}_${name}.skip"
}
export -f render has_option

# The returning player's data folder: a first start played into the first job.
seed() {
  local build=$1 size=$2
  local data=$out/data/${build}_${size}_returning/seed
  mkdir -p "$data"
  export JETWASH_CONTENT_DIR=${content[$build]}
  if has_option "${bin[$build]}" --tap; then
    xvfb-run -a -s "-screen 0 1280x900x24" "${bin[$build]}" --window "$size" --fixed-step --data-dir "$data" --frames 720 \
      --tap 420:ConsentDecline --tap 460:ConsentDecline --tap 500:ConsentDecline --tap 540:ConsentDecline \
      --tap 600:BuyButton --tap 630:NextButton --tap 660:BuyButton --tap 690:PlayButton \
      >"$out/log/${build}_${size}_seed.txt" 2>&1 || true
  fi
}

for build in "${builds[@]}"; do
  for size in $sizes; do seed "$build" "$size" & done
  # The end screen's content: the build's own, with the first job done at 1% clean.
  cp -r "${content[$build]}" "$out/content_${build}_finish_early"
  python3 - "$out/content_${build}_finish_early" <<'PY'
import json, sys
root = sys.argv[1]
recipe = json.load(open(root + "/levels.json"))["levelList"][0]["recipe"]
path = "%s/objects/%s.json" % (root, recipe)
obj = json.load(open(path))
obj["desiredPercentileToAutoComplete"] = 0.01
json.dump(obj, open(path, "w"), indent=2)
PY
done
wait

# Every view of every build and size, a few games at once.
running=0
for build in "${builds[@]}"; do
  for size in $sizes; do
    for view in "${views[@]}"; do
      render "$build" "$size" "$view" &
      running=$((running + 1))
      if [ "$running" -ge "$jobs" ]; then wait -n; running=$((running - 1)); fi
    done
  done
done
wait
rm -rf "$out/data" "$out"/content_*

# The page.
{
  echo '<!doctype html><html><head><meta charset="utf-8"><title>Jetwash look gallery</title>'
  echo '<style>body{background:#10131a;color:#e8e8e8;font-family:sans-serif;margin:24px}'
  echo 'h2{color:#ffd84d;margin:28px 0 8px}table{border-collapse:collapse}td{vertical-align:top;padding:4px 10px 4px 0}'
  echo 'img{max-width:640px;max-height:640px;border:1px solid #333}.tall img{max-height:560px}.skip{color:#f0a040;width:320px}</style></head><body>'
  echo "<h1>Jetwash look gallery</h1>"
  echo "<p>Before: the build at ${before_commit}. After: $(git rev-parse --short HEAD)$(git diff --quiet HEAD -- . 2>/dev/null || echo ' with local changes').</p>"
  for view in "${views[@]}"; do
    IFS='|' read -r name title _ <<<"$view"
    echo "<h2>$title</h2>"
    for size in $sizes; do
      echo "<p>$size</p><table><tr>"
      for build in "${builds[@]}"; do
        echo "<td><b>$build</b><br>"
        if [ -f "$out/img/${build}_${size}_${name}.png" ]; then
          echo "<img src=\"img/${build}_${size}_${name}.png\" alt=\"$build $size $name\">"
        else
          echo "<div class=\"skip\">Not shown: the $build build $(cat "$out/img/${build}_${size}_${name}.skip" 2>/dev/null || echo 'drew no picture').</div>"
        fi
        echo "</td>"
      done
      echo "</tr></table>"
    done
  done
  echo '</body></html>'
} >"$out/index.html"
echo "gallery: $out/index.html ($(ls "$out"/img/*.png 2>/dev/null | wc -l) pictures)"
