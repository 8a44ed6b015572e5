#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: in the normal build and in the
# AddressSanitizer + UndefinedBehaviorSanitizer build. The sanitizer build compiles at the lowest
# priority while the normal build's tests run (the real-program tests among them leave most cores
# idle), so the machine is busy throughout. The log ends with the time of each phase.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)
phases=()
began=$SECONDS
# timed NAME COMMAND...: runs the command and notes its time; its status is returned.
timed() {
  local name=$1 start=$SECONDS status=0
  shift
  "$@" || status=$?
  phases+=("$name|$start|$SECONDS")
  return $status
}

timed "dependencies" bash tools/install-deps.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
timed "normal build" bash tools/build.sh build

# The machine's load every 20 seconds, to tell an idle phase from a crowded one in the table.
load_log=$(mktemp)
(while sleep 20; do echo "$SECONDS $(cut -d' ' -f1 /proc/loadavg)"; done) >"$load_log" &
load_pid=$!
trap 'kill $load_pid 2>/dev/null || true' EXIT

asan_log=$(mktemp)
asan_start=$SECONDS
asan_done=$(mktemp)
(nice -n 19 bash tools/build.sh build-asan -DPELMO_SANITIZE=ON -DPELMO_BENCH=OFF && echo $SECONDS >"$asan_done") \
  >"$asan_log" 2>&1 &
asan_pid=$!

status=0
timed "normal tests" ctest --test-dir build --output-on-failure -j "$jobs" || status=1

asan_status=0
wait "$asan_pid" || asan_status=$?
phases+=("sanitizer build (beside the normal tests)|$asan_start|$(cat "$asan_done" 2>/dev/null || echo $SECONDS)")
tail -n 5 "$asan_log"
if [ "$asan_status" != 0 ]; then
  tail -n 200 "$asan_log"
  echo "the sanitizer build failed"
  exit 1
fi
rm -f "$asan_log"

export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS=suppressions=$root/tests/lsan.supp
timed "sanitizer tests" ctest --test-dir build-asan --output-on-failure -j "$jobs" || status=1

# CI keeps only the end of the log: name what failed there, and show one more run of it. The keyed
# tests drive the real program through an X server in real time, and a crowded machine can starve one
# of its frames: a keyed test that fails once and passes on its second run is named, not failed. Any
# other test failing, or a keyed test failing twice, fails the run.
if [ "$status" != 0 ]; then
  status=0
  for dir in build build-asan; do
    failed=$dir/Testing/Temporary/LastTestsFailed.log
    [ -s "$failed" ] || continue
    echo "failed in $dir:"
    cat "$failed"
    keyed=$(ctest --test-dir "$dir" -N -L keyed | sed -n 's/^ *Test *#[0-9]*: //p')
    others=$(cut -d: -f2- "$failed" | grep -v -x -F -f <(printf '%s\n' "$keyed") || true)
    if [ -n "$others" ]; then
      echo "not keyed: $others"
      status=1
    fi
    if ctest --test-dir "$dir" --rerun-failed --output-on-failure -j "$jobs" | tail -n 150; then
      [ -z "$others" ] && echo "passed on their second run (keyed): $(cut -d: -f2- "$failed" | tr '\n' ' ')"
    else
      status=1
    fi
  done
fi

echo
echo "phase | minutes (from the start: began, ended)"
for p in "${phases[@]}"; do
  IFS='|' read -r name start end <<<"$p"
  awk -v n="$name" -v s="$start" -v e="$end" -v b="$began" \
    'BEGIN { printf "%-42s %5.1f  (%5.1f, %5.1f)\n", n, (e - s) / 60, (s - b) / 60, (e - b) / 60 }'
done
awk -v t=$((SECONDS - began)) 'BEGIN { printf "%-42s %5.1f\n", "all", t / 60 }'
kill $load_pid 2>/dev/null || true
echo
echo "phase | mean load (1-minute load average, $(nproc) cores)"
for p in "${phases[@]}"; do
  IFS='|' read -r name start end <<<"$p"
  awk -v n="$name" -v s="$start" -v e="$end" '$1 >= s && $1 <= e { t += $2; c++ }
    END { if (c) printf "%-42s %5.1f\n", n, t / c }' "$load_log"
done
rm -f "$load_log" "$asan_done"
exit $status
