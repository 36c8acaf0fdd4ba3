#!/bin/sh
# Runs an automation script in a window (1920x1080 unless SIZE says) under Xvfb with Mesa's
# software OpenGL: the scripts that touch what only a window draws (the consent form, the ads'
# close controls) and the image test's pictures, which land in WORK_DIR. Skips (exit 77) where
# xvfb-run is missing.
#   WindowScript.sh FIELDOPS SCRIPT WORK_DIR [SIZE]
set -eu
fieldops=$1
script=$2
work=$3
size=${4:-1920x1080}
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is not installed (scripts/setup installs it): skipping"
  exit 77
fi
rm -rf "$work"
mkdir -p "$work"
cd "$work"
# Mesa's threads are not the game's; leak checks of the GL driver only add noise.
ASAN_OPTIONS=detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1 \
  xvfb-run -a -s "-screen 0 1920x1080x24" \
  "$fieldops" --window "$size" --fresh --data-dir "$work/data" --script "$script"
