#!/bin/sh
# Renders the start-up scene, the app-open ad, the menu, the wheel mid-turn, level 1 (before and after a hit), level 9's radar, level 1
# with a soldier shot and falling, its stars, and level 1 at the lowest and highest graphics quality in a window
# under Xvfb with Mesa's software OpenGL and checks the pictures. Skips (exit 77) where xvfb-run is missing.
#   RenderScenes.sh FIELDOPS IMAGE_FACTS SCRIPT WORK_DIR
set -eu
fieldops=$1
facts=$2
script=$3
work=$4
"$(dirname "$0")/WindowScript.sh" "$fieldops" "$script" "$work" 640x360
cd "$work"
"$facts" startup.png size 640x360
"$facts" ad.png size 640x360 varied
# The menu's Play button, the level's kill counter and the complete screen's title read.
"$facts" menu.png size 640x360 varied text 0.4 0.34 0.6 0.45
# A quarter second apart in a turn, the wheel's prizes have moved round it.
"$facts" wheel-turning-2.png size 640x360 differs wheel-turning-1.png 0.38 0.27 0.62 0.67 0.01
# Level 1 at full health: the health bar (above the bottom banner, centred) is green, no red edge.
"$facts" level1.png size 640x360 varied sky-top text 0.02 0.12 0.3 0.28 \
  colour 80 200 95 0.44 0.715 0.55 0.73 0.3 no-red-edge
# After damage-player 50 from the soldier ahead: the edge flushes red, the bar turns yellow at
# half, and the ring's wedge above the crosshair points to him.
"$facts" hurt.png size 640x360 red-edge colour 235 190 50 0.44 0.715 0.49 0.73 0.3 \
  colour 235 40 30 0.47 0.33 0.55 0.39 0.02
"$facts" stars.png size 640x360 varied gold text 0.26 0.04 0.74 0.15
# Level 9: the radar (left, below the level number) holds the new gun's yellow mark.
"$facts" radar9.png size 640x360 varied colour 255 220 0 0.02 0.34 0.157 0.584 0.001
# The gun's muzzle flash shows as it fires (it sits right of the crosshair, below it).
"$facts" aimed.png no-flash 0.5 0.5 0.85 0.85
"$facts" firing.png flash 0.5 0.5 0.85 0.85 differs aimed.png 0.55 0.55 0.75 0.8 0.02
# The soldier in the crosshair has fallen: his figure no longer stands there.
"$facts" fallen.png differs aimed.png 0.47 0.33 0.53 0.47 0.05
# The quality levels differ: the highest draws farther (less fog on the distant buildings)
# and sharper (full resolution).
"$facts" quality-highest.png varied differs quality-lowest.png 0.0 0.25 1.0 0.5 0.02
"$facts" quality-highest.png sharper quality-lowest.png 0.3 0.28 0.7 0.5
