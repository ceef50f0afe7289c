#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts Zelvik.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DZV_BUILD_TESTS=OFF
cmake --build build/release --parallel "$(nproc)"
exec ./build/release/src/app/zelvik "$@"
