#!/bin/sh
# Runs an automation script in a 1920x1080 window under Xvfb with Mesa's software OpenGL: the
# scripts that touch what only a window draws (the consent form, the ads' close controls).
# Skips (exit 77) where xvfb-run is missing.
#   WindowScript.sh FIELDOPS SCRIPT WORK_DIR
set -eu
fieldops=$1
script=$2
work=$3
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
  "$fieldops" --window 1920x1080 --fresh --data-dir "$work/data" --script "$script"
