#!/usr/bin/env bash
# Builds a fuzz target with clang in build-fuzz/ and runs it for a bounded time over its seeds:
#   bash scripts/fuzz.sh <name> [seconds]     e.g. bash scripts/fuzz.sh wave_file 60
# The run works on a scratch copy of the corpus, so the committed one changes only by hand;
# a crash leaves its input in build-fuzz/artifacts/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
name=${1:?which fuzz target (fuzz/<name>_fuzzer.cpp)}
seconds=${2:-60}

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CXX=clang++ cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build build-fuzz --target "${name}_fuzzer"

seeds=(fuzz/corpus/"$name")
# The shipped sounds are the wave reader's first seeds.
[ "$name" = wave_file ] && seeds+=(assets/sounds)
scratch=build-fuzz/corpus/$name
rm -rf "$scratch"
mkdir -p "$scratch" build-fuzz/artifacts
# -max_len keeps the shipped music from slowing every run; the small sounds still go in whole.
build-fuzz/"${name}_fuzzer" "$scratch" "${seeds[@]}" -max_total_time="$seconds" -max_len=8192 \
  -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=build-fuzz/artifacts/"$name"- 2>&1 |
  grep -v -e '^#[0-9]*\s*\(NEW\|REDUCE\|pulse\)' -e '^"' -e '^######'
