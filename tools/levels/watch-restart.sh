#!/bin/bash
# How long `charmwalk --track FILE --watch` takes from a save to the restarted level: plays a copy
# of a track in a window (under Xvfb when there is no display), saves a change N times, and prints
# for each the game's own figure (from the file's time of writing to the level scene being in) and
# the time this script saw its log line, then the same for a save with a fault (the messages on
# screen) and its mending.
#   tools/levels/watch-restart.sh [-b BUILD] [-n SAVES] [TRACK]
set -eu
# Without a display, the same again on a private Xvfb one.
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s '-screen 0 1280x1024x24' "$0" "$@"; fi
build=build/release
saves=5
while getopts "b:n:" opt; do
  case $opt in
    b) build=$OPTARG ;;
    n) saves=$OPTARG ;;
    *) echo "usage: $0 [-b BUILD] [-n SAVES] [TRACK]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
source_track=${1:-assets/tracks/Level3.track}
game=$(realpath "$build/charmwalk")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
track=$work/Watched.track
log=$work/log.txt
cp "$source_track" "$track"

run() {
  "$game" --mute --track "$track" --watch --data-dir "$work/data" > "$log" 2>&1 &
  pid=$!
  since() { awk -v a="$1" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }'; }
  # Waits (30 s at most) until the log holds the line at least $2 times.
  wait_for() {
    for _ in $(seq 3000); do
      [ "$(grep -c "$1" "$log")" -ge "$2" ] && return 0
      sleep 0.01
    done
    echo "no \"$1\" in the log" >&2
    return 1
  }
  wait_for "Track: watching" 1
  sleep 1
  for i in $(seq "$saves"); do
    t0=$(date +%s.%N)
    echo "# save $i" >> "$track"
    wait_for "restarted" "$i"
    seen=$(since "$t0")
    game_said=$(grep "restarted" "$log" | tail -1 | sed 's/.*restarted \([0-9.]*\) s.*/\1/')
    printf 'save %d: restarted %s s after the save (the game), %s s (seen here)\n' "$i" "$game_said" "$seen"
    sleep 1
  done
  t0=$(date +%s.%N)
  echo "gate 1 /0 +1" >> "$track"
  wait_for "a divide gate of 0" 1
  printf 'a faulty save: its messages after %s s\n' "$(since "$t0")"
  sleep 1
  t0=$(date +%s.%N)
  sed -i '$d' "$track"
  wait_for "restarted" $((saves + 1))
  printf 'mended: restarted after %s s\n' "$(since "$t0")"
  kill -TERM "$pid"
  wait "$pid" || true
}

run
