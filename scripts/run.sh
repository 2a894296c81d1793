#!/usr/bin/env bash
# Installs what is needed, builds the main program and its runtime files and
# starts it. A file named on the command line is resolved against the
# folder this script was called from.
set -euo pipefail
caller=$(pwd)
top=$(cd "$(dirname "$0")/.." && pwd)

args=()
for arg in "$@"; do
  if [[ "$arg" != -* && "$arg" != /* && -n "$arg" ]]; then
    arg="$caller/$arg"
  fi
  args+=("$arg")
done

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Quillmark needs a graphical display: DISPLAY (or WAYLAND_DISPLAY) is not set." >&2
  echo "Start it from a desktop session, or under a virtual one: xvfb-run -a bash scripts/run.sh" >&2
  exit 1
fi

cd "$top"
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target Quillmark qm_language_files
exec build/bin/Quillmark "${args[@]}"
