#!/usr/bin/env bash
# Short fuzz runs with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer of the Linux
# version API (ELF section search, block walk, the reader's look-ups) and of the GIF decoder.
# Any finding fails the run. Seeds: the program's own version block, alone and inside the ELF
# object that holds it, and the blocks in tests/fuzz/seeds, with a dictionary of the names the
# reader looks for; the program's six animations for the decoder.
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=build/fuzz
seconds=${TIDYGLOW_FUZZ_SECONDS:-30}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g"

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DTIDYGLOW_WITH_QT=OFF -DTIDYGLOW_TESTS=ON -DTIDYGLOW_FUZZ=ON \
  "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" \
  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" >/dev/null
cmake --build "$dir" -j 2 --target fuzz_versioninfo fuzz_gifdecoder tidyglow_versionblock

seeds="$dir/fuzz-seeds"
corpus="$dir/fuzz-corpus"
mkdir -p "$seeds" "$corpus"
cp "$dir/versioninfo/versionblock.bin" "$seeds/block"
cp "$dir/versioninfo/CMakeFiles/tidyglow_versionblock.dir/versionblock_data.cpp.o" "$seeds/elf-object"
cp tests/fuzz/seeds/* "$seeds/"
dict=$PWD/tests/fuzz/versioninfo.dict

# Findings are written into the build folder, not the source tree.
cd "$dir"
./tests/fuzz_versioninfo -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=8192 -dict="$dict" -print_final_stats=1 fuzz-corpus fuzz-seeds 2>fuzz.log || {
  tail -n 60 fuzz.log
  echo "fuzz: the version API fuzzer found a problem (inputs in $dir)" >&2
  exit 1
}
grep -E "^(stat::number_of_executed_runs|stat::peak_rss_mb)|Done " fuzz.log || true

mkdir -p gif-seeds gif-corpus
cp ../../assets/media/*.gif gif-seeds/
./tests/fuzz_gifdecoder -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=8192 -print_final_stats=1 gif-corpus gif-seeds 2>gif-fuzz.log || {
  tail -n 60 gif-fuzz.log
  echo "fuzz: the GIF decoder fuzzer found a problem (inputs in $dir)" >&2
  exit 1
}
grep -E "^(stat::number_of_executed_runs|stat::peak_rss_mb)|Done " gif-fuzz.log || true
