#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: in the normal build and in the
# AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/install-deps.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
bash tools/build.sh build
bash tools/build.sh build-asan -DPELMO_SANITIZE=ON -DPELMO_BENCH=OFF
status=0
ctest --test-dir build --output-on-failure -j "$(nproc)" || status=1
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS=suppressions=$root/tests/lsan.supp
ctest --test-dir build-asan --output-on-failure -j "$(nproc)" || status=1
# CI keeps only the end of the log: name what failed there, and show one more run of it.
for dir in build build-asan; do
  failed=$dir/Testing/Temporary/LastTestsFailed.log
  if [ "$status" != 0 ] && [ -s "$failed" ]; then
    echo "failed in $dir:"
    cat "$failed"
    ctest --test-dir "$dir" --rerun-failed --output-on-failure -j "$(nproc)" | tail -n 150 || true
  fi
done
exit $status
