#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts Zelvik.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
# A build folder made by another generator cannot be reused by Ninja.
if [ -f build/release/CMakeCache.txt ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' build/release/CMakeCache.txt; then
  rm -rf build/release
fi
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_BUILD_TESTS=OFF
cmake --build build/release --parallel "$(nproc)"
exec ./build/release/src/app/zelvik "$@"
