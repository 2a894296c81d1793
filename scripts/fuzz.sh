#!/usr/bin/env bash
# Fuzzes one reader with libFuzzer: builds the fuzz targets with clang and
# -fsanitize=fuzzer,address,undefined into build-fuzz/ and runs TARGET on its
# seed corpus for SECONDS (default 60). New inputs go to build-fuzz/corpus/TARGET,
# crashes to build-fuzz/crashes/TARGET. Without a TARGET, lists the targets.
#
#   scripts/fuzz.sh image_png_fuzz 120
#
# Every target declared with qm_add_fuzz_replay is a libFuzzer target here.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${QM_FUZZ_BUILD_DIR:-$root/build-fuzz}
target=${1:-}
seconds=${2:-60}

case "$seconds" in
  ''|*[!0-9]*) echo "SECONDS must be a whole number, not '$seconds'" >&2; exit 2 ;;
esac

bash "$here/install-deps.sh"
bash "$here/install-deps.sh" "$here/fuzz-packages.txt"

# Configured every time, so targets added since the last run are found.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DQM_FUZZ=ON -DQM_BUILD_BENCH=OFF -DQM_WERROR=OFF >/dev/null

targets_dir="$build/fuzz-targets"
if [ -z "$target" ] || [ ! -f "$targets_dir/$target.corpus" ]; then
  [ -n "$target" ] && echo "no fuzz target named '$target'" >&2
  echo "fuzz targets:" >&2
  for f in "$targets_dir"/*.corpus; do basename "$f" .corpus; done >&2
  exit 2
fi

cmake --build "$build" --target "$target"
seeds=$(cat "$targets_dir/$target.corpus")
corpus="$build/corpus/$target"
crashes="$build/crashes/$target"
mkdir -p "$corpus" "$crashes"
exec "$build/bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$crashes/" "$corpus" "$seeds"
