#!/usr/bin/env bash
# Builds the file readers' fuzz target with clang (libFuzzer, AddressSanitizer, UBSan) and runs it
# briefly for each kind that is read back, as the file-kind table lists them (FUZZ_KINDS: some of
# them), on a copy of the kind's seed corpus in tests/data/<kind>/. A crash fails the script and
# leaves its input in build-fuzz/artifacts/; add it to tests/data/files/ as a regression case.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=${FUZZ_BUILD:-build-fuzz}
SECONDS_EACH=${FUZZ_SECONDS:-20}
JOBS=${JOBS:-$(nproc)}

# FUZZ_REUSE=1: $BUILD is an instrumented build that already has the fuzz targets (make check's ASan
# build), so it is only brought up to date.
if [ "${FUZZ_REUSE:-0}" != 1 ]; then
    cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" -DMYRVEX_SANITIZE=address,undefined \
        -DMYRVEX_BUILD_GUI=OFF -DMYRVEX_BUILD_TESTS=OFF -DMYRVEX_BUILD_BENCHMARKS=OFF -DMYRVEX_BUILD_FUZZERS=ON
fi
cmake --build "$BUILD" -j "$JOBS" --target fuzz_files
target="$BUILD/fuzz/fuzz_files"
kinds=${FUZZ_KINDS:-$(MYRVEX_FUZZ_KIND=list ASAN_OPTIONS=detect_leaks=0 "$target")}

mkdir -p "$BUILD/artifacts"
for kind in $kinds; do
    corpus="$BUILD/corpus/$kind"
    rm -rf "$corpus"
    mkdir -p "$corpus"
    cp tests/data/"$kind"/* "$corpus"/
    echo "fuzz: $kind for ${SECONDS_EACH}s"
    MYRVEX_FUZZ_KIND=$kind ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$target" "$corpus" -max_total_time="$SECONDS_EACH" -rss_limit_mb=1024 -timeout=10 \
        -artifact_prefix="$BUILD/artifacts/${kind}-" -print_final_stats=1 2>&1 | tail -n 12
done
echo "fuzz: no crash found"
