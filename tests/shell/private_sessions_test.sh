#!/usr/bin/env bash
# Two runs of the tests on one machine at once: each brings up the private session of
# scripts/private_session.sh, as test.sh does, while the other's is up and inside whatever
# session called this test. They must share no display, sound server, bus or folder, each must
# answer on its own, and each must leave nothing running or on disk when its run ends.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
runs=()
failures=0
finish() {
  touch "$scratch/a.stop" "$scratch/b.stop"
  for pid in "${runs[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap finish EXIT

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# One run: its session's settings and what answers on them, then it waits for its stop file.
run() {
  (
    unset VARLO_PRIVATE_SESSION
    source "$root/scripts/private_session.sh"
    {
      echo "folder=$VARLO_PRIVATE_SESSION"
      echo "display=$DISPLAY"
      echo "runtime=$XDG_RUNTIME_DIR"
      echo "sound=$PULSE_RUNTIME_PATH/native"
      echo "bus=$DBUS_SESSION_BUS_ADDRESS"
      echo "pids=${varlo_session_pids[*]}"
      echo "screen=$(xdotool getdisplaygeometry)"
      echo "answering=$(pactl info | sed -n 's/^Server String: //p')"
      echo "sinks=$(pactl list short sinks | cut -f2 | tr '\n' ' ')"
    } >"$scratch/$1.part"
    mv "$scratch/$1.part" "$scratch/$1.env"
    while [ ! -e "$scratch/$1.stop" ]; do sleep 0.1; done
  ) &
  runs+=($!)
}

value() { sed -n "s/^$2=//p" "$scratch/$1.env"; }

run a
run b
for _ in $(seq 300); do
  [ -e "$scratch/a.env" ] && [ -e "$scratch/b.env" ] && break
  sleep 0.1
done
[ -e "$scratch/a.env" ] && [ -e "$scratch/b.env" ] || { echo "FAIL: the two sessions did not both come up" >&2; exit 1; }

for key in folder display runtime sound bus; do
  [ "$(value a "$key")" != "$(value b "$key")" ] || fail "both runs have $key $(value a "$key")"
done
for r in a b; do
  folder=$(value "$r" folder)
  [ "$(value "$r" display)" != "${DISPLAY:-none}" ] || fail "run $r took the caller's display $DISPLAY"
  [ "$(value "$r" sound)" != "${PULSE_RUNTIME_PATH:-none}/native" ] || fail "run $r took the caller's sound server"
  [ "$(value "$r" screen)" = "1024 768" ] || fail "run $r: its display answers '$(value "$r" screen)'"
  [ "$(value "$r" answering)" = "$(value "$r" sound)" ] ||
    fail "run $r: the sound server answering is '$(value "$r" answering)', not its own"
  [ "$(value "$r" sinks)" = "null " ] || fail "run $r: sinks '$(value "$r" sinks)'"
  [ -S "${folder}/bus" ] || fail "run $r: no bus socket in its folder"
  case "$(value "$r" runtime)" in "$folder"/*) ;; *) fail "run $r: runtime folder outside its own" ;; esac
done

# The first run ends while the second goes on; then the second.
pids_a=$(value a pids) pids_b=$(value b pids) folder_a=$(value a folder) folder_b=$(value b folder)
touch "$scratch/a.stop"
wait "${runs[0]}"
[ ! -e "$folder_a" ] || fail "run a left $folder_a"
for pid in $pids_a; do ! kill -0 "$pid" 2>/dev/null || fail "run a left process $pid"; done
DISPLAY=$(value b display) xdotool getdisplaygeometry >/dev/null || fail "run b's display went with run a"
PULSE_RUNTIME_PATH=$(value b runtime)/pulse pactl info >/dev/null || fail "run b's sound server went with run a"
touch "$scratch/b.stop"
wait "${runs[1]}"
[ ! -e "$folder_b" ] || fail "run b left $folder_b"
for pid in $pids_b; do ! kill -0 "$pid" 2>/dev/null || fail "run b left process $pid"; done

[ "$failures" -eq 0 ] || exit 1
echo "two private sessions at once: $(value a display) and $(value b display), nothing shared, nothing left"
