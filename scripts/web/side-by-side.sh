#!/usr/bin/env bash
# The browser's pictures beside the desktop's at the same frames: after scripts/web-test (which
# leaves browser-start-N.png, browser-play-M.png and the start tap as a desktop script in
# build/web/browser-test/), renders the desktop build at those frames with that tap, in a window of
# the page's canvas size, and writes build/web/browser-test/side-by-side.png (browser, desktop,
# browser, desktop) with the difference figures of each pair.
#   scripts/web/side-by-side.sh [build/web/browser-test]
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=${1:-build/web/browser-test}
desktop=${CHARMWALK_DESKTOP:-build/release/charmwalk}
start=$(ls "$dir"/browser-start-*.png | head -1)
play=$(ls "$dir"/browser-play-*.png | head -1)
pictures=()
for browser in "$start" "$play"; do
  frames=$(basename "$browser" .png | sed 's/.*-//')
  shot="$dir/desktop-${frames}.png"
  data=$(mktemp -d)
  xvfb-run -a -s '-screen 0 1280x1024x24' "$desktop" --mute --windowed 540x960 --data-dir "$data" \
    --script "$dir/desktop-tap.txt" --screenshot "$shot" --frames "$frames" 2>"$dir/desktop-${frames}.log" | grep "^screenshot"
  rm -rf "$data"
  echo "frame $frames: $(python3 scripts/web/picture-diff.py "$browser" "$shot" --out "$dir/difference-${frames}.png")"
  pictures+=("$browser" "$shot")
done
python3 tools/characters/montage.py "$dir/side-by-side.png" 4 "${pictures[@]}"
