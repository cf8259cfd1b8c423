#!/usr/bin/env bash
# Short fuzz runs with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer of the Linux
# version API (ELF section search, block walk, the reader's look-ups), of the mount-table reader
# and of the GIF decoder. Any finding fails the run. Seeds: the program's own version block,
# alone and inside the ELF object that holds it, and the blocks in tests/fuzz/seeds, with a
# dictionary of the names the reader looks for; this machine's mount table and one with escaped
# names and a long line for the mount-table reader; the program's six animations, whole, for the
# decoder.
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=build/fuzz
seconds=${TIDYGLOW_FUZZ_SECONDS:-30}
source scripts/build.sh
configure fuzz "$dir"
build "$dir" --target fuzz_versioninfo fuzz_mounttable fuzz_gifdecoder tidyglow_versionblock

# fuzz NAME LOG CORPUS SEEDS [OPTION...]: one target's run; a finding prints the log's end and
# fails the stage.
fuzz() {
  local name=$1 log=$2 corpus=$3 seeds=$4
  shift 4
  ./tests/"$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "$@" "$corpus" "$seeds" 2>"$log" || {
    tail -n 60 "$log"
    echo "fuzz: $name found a problem (inputs in $dir)" >&2
    exit 1
  }
  grep -E "^(stat::number_of_executed_runs|stat::peak_rss_mb)|Done " "$log" || true
}

seeds="$dir/fuzz-seeds"
mkdir -p "$seeds" "$dir/fuzz-corpus"
cp "$dir/versioninfo/versionblock.bin" "$seeds/block"
cp "$dir/versioninfo/CMakeFiles/tidyglow_versionblock.dir/versionblock_data.cpp.o" "$seeds/elf-object"
cp tests/fuzz/seeds/* "$seeds/"
dict=$PWD/tests/fuzz/versioninfo.dict

mkdir -p "$dir/mount-seeds" "$dir/mount-corpus"
cp /proc/self/mounts "$dir/mount-seeds/this-machine" 2>/dev/null || true
{
  printf '/dev/sda1 / ext4 rw,relatime 0 0\n'
  printf 'proc /proc proc rw 0 0\n'
  printf '/dev/sdb1 /media/with\\040space\\011tab\\012line\\134slash ext4 rw 0 0\n'
  printf 'tmpfs /run tmpfs rw 0 0\n'
  printf 'overlay /var/lib/containers overlay rw,lowerdir=%s 0 0\n' "$(printf '/l%.0s' $(seq 1 8000))"
  printf '/dev/sdc1 /mnt/twice ext4 rw 0 0\n/dev/sdc2 /mnt/twice vfat rw 0 0\n'
} >"$dir/mount-seeds/escapes-and-long-line"

mkdir -p "$dir/gif-seeds" "$dir/gif-corpus"
cp assets/media/*.gif "$dir/gif-seeds/"
# Room for the largest seed whole.
gif_max=$(stat -c %s assets/media/*.gif | sort -n | tail -n 1)

# Findings are written into the build folder, not the source tree.
cd "$dir"
fuzz fuzz_versioninfo fuzz.log fuzz-corpus fuzz-seeds -max_len=8192 -dict="$dict"
fuzz fuzz_mounttable mount-fuzz.log mount-corpus mount-seeds -max_len=65536
fuzz fuzz_gifdecoder gif-fuzz.log gif-corpus gif-seeds -max_len="$gif_max"
