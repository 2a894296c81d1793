#!/bin/sh
# Runs every benchmark program that has a twin built without the suite's
# allocator (name_glibc) right after that twin, so one run shows both.
#   bench/compare_allocators.sh BUILD_DIR [benchmark options...]
# e.g. bench/compare_allocators.sh build --benchmark_min_time=0.2
set -eu
build=${1:?usage: compare_allocators.sh BUILD_DIR [benchmark options]}
shift
found=0
for twin in "$build"/bin/*_glibc; do
  [ -x "$twin" ] || continue
  found=1
  program=${twin%_glibc}
  echo "== $(basename "$twin") (C library allocator)"
  "$twin" "$@"
  echo "== $(basename "$program") (mimalloc)"
  "$program" "$@"
done
[ "$found" = 1 ] || echo "no benchmark twins in $build/bin (QM_MIMALLOC off, or benchmarks not built)"
