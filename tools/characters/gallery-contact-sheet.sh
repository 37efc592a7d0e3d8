#!/usr/bin/env bash
# Screenshots every item of the character gallery (each character, outfit and clip) into a
# folder, with an index.html that lays them out as a contact sheet and one sheet-<Character>
# [-<outfit>].png per character and outfit (tools/characters/montage.py), so all of them can be
# looked at in one go.
#
#   tools/characters/gallery-contact-sheet.sh [-b BUILD_DIR] [-s WxH] [-f FRAMES] [-j JOBS] [-a] OUTDIR [PATTERN]
#
#   -b  the build folder holding charmwalk (default build/release)
#   -s  window size (default 360x640)
#   -f  frames into each clip (default 30: half a second at the gallery's 60 fps)
#   -j  screenshots taken at once (default 4)
#   -a  every item (every outfit with every state), not just the gallery's round
#   PATTERN  an extended grep pattern; only items matching it (e.g. '^Player:3:' or '飞吻')
#
# Uses $DISPLAY when set, else runs each shot under xvfb-run.
set -euo pipefail

build=build/release
size=360x640
frames=30
jobs=4
all=()
while getopts "b:s:f:j:ah" opt; do
  case $opt in
    b) build=$OPTARG ;;
    s) size=$OPTARG ;;
    f) frames=$OPTARG ;;
    j) jobs=$OPTARG ;;
    a) all=(--gallery-all) ;;
    *) sed -n '2,16p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ $# -lt 1 ]; then
  sed -n '2,16p' "$0"
  exit 2
fi
out=$1
pattern=${2:-}
exe=$build/charmwalk
if [ ! -x "$exe" ]; then
  echo "gallery-contact-sheet: no $exe (build first, or pass -b BUILD_DIR)" >&2
  exit 1
fi
if [ -n "${DISPLAY:-}" ]; then
  run=()
elif command -v xvfb-run >/dev/null; then
  run=(xvfb-run -a -s '-screen 0 1280x1024x24')
else
  echo "gallery-contact-sheet: no display and no xvfb-run (install xvfb)" >&2
  exit 1
fi

mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# The round's items ("extra" marks the others; -a puts them all in the round).
mapfile -t names < <("$exe" --gallery-list "${all[@]}" --data-dir "$data/list" 2>/dev/null | grep -v $'\textra$' |
                     cut -f1 | { if [ -n "$pattern" ]; then grep -E -- "$pattern" || true; else cat; fi; })
if [ ${#names[@]} -eq 0 ]; then
  echo "gallery-contact-sheet: no gallery items${pattern:+ match $pattern}" >&2
  exit 1
fi
echo "gallery-contact-sheet: ${#names[@]} items -> $out ($size, frame $frames)"

# One file per item: NNN-Character-outfit-state.png (":" and "/" are not file-name friendly).
file_of() { printf '%03d-%s.png' "$1" "$(printf '%s' "$2" | tr ':/ ' '--_')"; }

shoot() {
  local i=$1 name=$2 file
  file=$(file_of "$i" "$name")
  if ! "${run[@]}" "$exe" --mute --data-dir "$data/$i" --gallery --gallery-item "$name" \
       --windowed "$size" --screenshot "$out/$file" --frames "$frames" >"$data/$i.log" 2>&1; then
    echo "gallery-contact-sheet: $name failed:" >&2
    cat "$data/$i.log" >&2
    return 1
  fi
}

failed=0
running=0
for i in "${!names[@]}"; do
  shoot "$i" "${names[$i]}" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done

{
  echo '<!doctype html><meta charset="utf-8"><title>Charm Walk gallery</title>'
  echo '<style>body{font:13px sans-serif;background:#333;color:#eee}figure{display:inline-block;margin:4px}'
  echo 'img{width:180px;display:block}figcaption{width:180px;overflow:hidden;white-space:nowrap}</style>'
  for i in "${!names[@]}"; do
    f=$(file_of "$i" "${names[$i]}")
    printf '<figure><img src="%s"><figcaption>%s</figcaption></figure>\n' "$f" "${names[$i]}"
  done
} >"$out/index.html"
echo "gallery-contact-sheet: wrote $out/index.html"

# One picture per character and outfit (sheet-Player-3.png, sheet-Queen.png), half size, when
# the shots are all there.
if [ "$failed" -eq 0 ]; then
  here=$(cd "$(dirname "$0")" && pwd)
  declare -A groups=()
  order=()
  for i in "${!names[@]}"; do
    name=${names[$i]}
    key=${name%:*}      # Character:outfit
    key=${key%:-}       # a character without outfits: just its name
    key=${key//:/-}
    [ -n "${groups[$key]+x}" ] || order+=("$key")
    groups[$key]+="$out/$(file_of "$i" "$name")"$'\n'
  done
  for key in "${order[@]}"; do
    mapfile -t files < <(printf '%s' "${groups[$key]}")
    python3 "$here/montage.py" "$out/sheet-$key.png" 7 --scale 2 "${files[@]}" || failed=1
  done
fi
exit $failed
