#!/usr/bin/env bash
# Installs what is needed, builds the suite and starts the main program.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"

if [ -x build/bin/Quillmark ]; then
  exec build/bin/Quillmark "$@"
fi
echo "The main program is not built yet; the libraries and their tests are in build/."
