#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test twice: a normal
# build, and one under AddressSanitizer and UndefinedBehaviorSanitizer; then
# the worker's, the link's, the machine connection's and the open dialog preview's tests once more
# under ThreadSanitizer (no Qt).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

bash scripts/install-deps.sh

jobs=$(nproc)
samples=${QM_SAMPLES_DIR:-$top/../shared/samples}
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

run_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DQM_WERROR=ON -DQM_SAMPLES_DIR="$samples" "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

run_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_build build-asan -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON -DQM_BUILD_BENCH=OFF

tsan_tests=(ui_worker_tests ui_worker_job_tests zentrac_tests machine_connection_tests preview_core_tests)
cmake -S . -B build-tsan -G Ninja -DQM_WERROR=ON -DQM_SAMPLES_DIR="$samples" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQM_TSAN=ON -DQM_BUILD_UI=OFF -DQM_BUILD_BENCH=OFF
cmake --build build-tsan -j "$jobs" --target "${tsan_tests[@]}"
for t in "${tsan_tests[@]}"; do
  build-tsan/bin/"$t"
done
