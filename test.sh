#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice:
#   1. in the Release configuration that ./run.sh ships (build/release, the
#      same folder and flags, so a ./run.sh afterwards compiles nothing new);
#      the benchmarks are built here too (never run), so that they keep compiling;
#   2. with the address and undefined-behaviour sanitizers (build/test).
# A fault that shows in only one of them is still a fault: both must pass.
# Arguments are handed to both ctest runs (e.g. -R tst_bill_dao).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

jobs="$(nproc)"
# A build folder made by another generator cannot be reused by Ninja.
for dir in build/release build/test; do
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
  fi
done

status=0

echo "== Release (the build ./run.sh ships) =="
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_BUILD_TESTS=ON -DZV_BUILD_BENCH=ON
cmake --build build/release --parallel "$jobs"
(cd build/release && ctest --output-on-failure --parallel "$jobs" "$@") || status=1

echo "== AddressSanitizer and UndefinedBehaviorSanitizer =="
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_BUILD_TESTS=ON -DZV_SANITIZE=ON \
  -DZV_BUILD_BENCH=OFF
cmake --build build/test --parallel "$jobs"
(cd build/test && ctest --output-on-failure --parallel "$jobs" "$@") || status=1

if [ "$status" -ne 0 ]; then
  echo "test.sh: some tests failed (see above)" >&2
fi
exit "$status"
