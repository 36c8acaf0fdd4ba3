#!/bin/sh
# Renders the start-up scene, the app-open ad, the menu, level 1 and its stars in a window under Xvfb with Mesa's
# software OpenGL and checks the pictures. Skips (exit 77) where xvfb-run is missing.
#   RenderScenes.sh FIELDOPS IMAGE_FACTS SCRIPT WORK_DIR
set -eu
fieldops=$1
facts=$2
script=$3
work=$4
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is not installed (scripts/setup installs it): skipping"
  exit 77
fi
rm -rf "$work"
mkdir -p "$work"
cd "$work"
# Mesa's threads are not the game's; leak checks of the GL driver only add noise.
ASAN_OPTIONS=detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1 \
  xvfb-run -a -s "-screen 0 1024x768x24" \
  "$fieldops" --window 640x360 --fresh --data-dir "$work/data" --script "$script"
"$facts" startup.png size 640x360
"$facts" ad.png size 640x360 varied
# The menu's Play button, the level's kill counter and the complete screen's title read.
"$facts" menu.png size 640x360 varied text 0.4 0.34 0.6 0.45
"$facts" level1.png size 640x360 varied sky-top text 0.02 0.12 0.3 0.28
"$facts" stars.png size 640x360 varied gold text 0.26 0.04 0.74 0.15
