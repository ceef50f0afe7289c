#!/usr/bin/env bash
# Installs what is missing, builds everything with the address and
# undefined-behaviour sanitizers and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
# A build folder made by another generator cannot be reused by Ninja.
if [ -f build/test/CMakeCache.txt ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' build/test/CMakeCache.txt; then
  rm -rf build/test
fi
# The benchmarks are built too (never run here), so that they keep compiling.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_BUILD_TESTS=ON -DZV_SANITIZE=ON \
  -DZV_BUILD_BENCH=ON
cmake --build build/test --parallel "$(nproc)"
cd build/test
ctest --output-on-failure --parallel "$(nproc)" "$@"
