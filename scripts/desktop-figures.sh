#!/usr/bin/env bash
# Measures the desktop game under a virtual display (Xvfb): the time from start to
# the first presented frame (median of 7 cold starts, each with a new data folder)
# and the CPU the game uses and how often it wakes, over 10 s, on the menu at rest
# and on the help screen.
# Then, if built, bench/present_bench.cpp at 1920 x 1080 on the same display.
# Needs a built game (./scripts/build.sh or ./scripts/play.sh) and Xvfb, xdotool.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${HC_BUILD_DIR:-$root/build}"
game="$build/hidden-cats"
[ -x "$game" ] || { echo "no game at $game: build it first" >&2; exit 1; }
for tool in Xvfb xdotool; do
  command -v "$tool" > /dev/null || { echo "$tool is not installed" >&2; exit 1; }
done

work="$(mktemp -d)"
display=":$((100 + $$ % 150))"
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2> /dev/null && wait "$game_pid" 2> /dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null && wait "$xvfb_pid" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp > /dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.05
done
sleep 0.2
export DISPLAY="$display"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Start to first presented frame: the game prints the wall-clock time of it.
starts=()
for run in $(seq 7); do
  t0=$(date +%s%6N)
  line=$("$game" --windowed --data "$work/start$run" --first-frame-time 2> /dev/null | grep '^first frame presented' || true)
  [ -n "$line" ] || { echo "the game presented no frame" >&2; exit 1; }
  starts+=("$(( (${line##* } - t0) ))")
done
start_ms=$(printf '%s\n' "${starts[@]}" | median | awk '{ printf "%.0f", $1 / 1000 }')
echo "desktop start to first presented frame: median of 7 cold starts $start_ms ms" \
  "(each: $(printf '%s\n' "${starts[@]}" | awk '{ printf "%.0f ", $1 / 1000 }')ms)"

# CPU over 10 s, as a share of one core, from the kernel's count of the game's ticks,
# and how often the game's own thread woke in that time (its voluntary switches:
# each sleep that ended).
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
wakes() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/status"; }
idle_figures() {
  local ticks0 ticks1 wakes0 wakes1 hz
  hz=$(getconf CLK_TCK)
  ticks0=$(ticks "$game_pid")
  wakes0=$(wakes "$game_pid")
  sleep 10
  ticks1=$(ticks "$game_pid")
  wakes1=$(wakes "$game_pid")
  awk -v d=$((ticks1 - ticks0)) -v w=$((wakes1 - wakes0)) -v hz="$hz" \
    'BEGIN { printf "%.1f %% of one core, %.1f wake-ups a second, over 10 s", d * 100 / (10 * hz), w / 10 }'
}

"$game" --windowed --data "$work/idle" > "$work/game.log" 2>&1 &
game_pid=$!
# The menu's intro plays for about 1.5 s; then nothing on it moves.
sleep 3
echo "desktop idle on the menu at rest: $(idle_figures)"

# Help: a click on its button, at (220, 331) of the 960 x 540 stage shown 1:1.
window=$(xdotool search --sync --pid "$game_pid" | head -1)
xdotool mousemove --window "$window" 220 331 click 1
sleep 2
echo "desktop idle on help: $(idle_figures)"
kill "$game_pid" 2> /dev/null && wait "$game_pid" 2> /dev/null || true
game_pid=""

# Presenting at 1920 x 1080 as the game does without a GPU (the stage scaled into
# the window's own pixels), and SDL's software renderer beside it, on the same display.
if [ -x "$build/bench/hc_bench_present" ]; then
  "$build/bench/hc_bench_present" 1920 1080 300
fi
