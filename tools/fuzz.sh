#!/usr/bin/env bash
# tools/fuzz.sh TARGET [SECONDS]: fuzzes one reader of outside data with libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer for SECONDS (default 600).
#  - build-fuzz/ is configured once with clang (-DPELMO_FUZZ=ON) and builds only fuzz_TARGET;
#  - the seed corpus is written by the normal build's fuzz_seeds (from the fixture builders);
#  - inputs that add coverage go to build-fuzz/corpus/TARGET/, a failing input to
#    build-fuzz/artifacts/TARGET/ (minimise it with -minimize_crash=1 and keep it in
#    tests/fuzz/repro/TARGET/, where CTest runs it in both builds).
# Several targets may run at once (one process each). Targets: see tests/fuzz/CMakeLists.txt.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=$1
seconds=${2:-600}
jobs=${PELMO_JOBS:-2}
fuzz="$root/build-fuzz"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

# The seeds come from the normal (g++) build: the fixture builders need its code page.
if [ ! -f "$root/build/build.ninja" ]; then
  cmake -S "$root" -B "$root/build" -G Ninja "${launcher[@]}" >/dev/null
fi
mkdir -p "$fuzz"
# Several scripts may run at once: one builds and writes the seeds at a time.
flock "$fuzz/.seeds-lock" sh -c 'cmake --build "$1/build" --target fuzz_seeds -j "$2" >/dev/null &&
  "$1/build/tests/fuzz/fuzz_seeds" "$3/seeds"' - "$root" "$jobs" "$fuzz"

if [ ! -f "$fuzz/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$fuzz" -G Ninja "${launcher[@]}" -DPELMO_FUZZ=ON -DPELMO_TESTS=OFF \
    -DPELMO_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
# Several scripts may build at once: one build at a time.
flock "$fuzz/.build-lock" cmake --build "$fuzz" --target "fuzz_$target" -j "$jobs" >/dev/null

corpus="$fuzz/corpus/$target"
artifacts="$fuzz/artifacts/$target"
mkdir -p "$corpus" "$artifacts"
inputs=("$corpus" "$fuzz/seeds/$target")
[ -d "$root/tests/fuzz/repro/$target" ] && inputs+=("$root/tests/fuzz/repro/$target")
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
exec "$fuzz/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=262144 -print_final_stats=1 -artifact_prefix="$artifacts/" "${inputs[@]}"
