#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts Zelvik.
#
# Unless the app's data folder or ZELVIK_DEPLOYMENT holds a deployment file
# that names a service ("api_host_main"), the local bookkeeping service
# (zelvik-server) is started first on a free loopback port, with its data in
# <data folder>/server/, and the app is pointed at it; the service stops when
# the app exits. A service that is already running for that folder (another
# ./run.sh) is used instead of a second one.
#   ./run.sh --no-server      the app alone
#   ./run.sh --profile NAME   a second "device": a data folder of its own, the same service
set -euo pipefail
cd "$(dirname "$0")"

no_server=0
profile=""
app_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --no-server) no_server=1 ;;
    --profile) shift; profile="${1:?--profile needs a name}" ;;
    --profile=*) profile="${1#--profile=}" ;;
    *) app_args+=("$1") ;;
  esac
  shift
done
if [ -n "$profile" ] && ! [[ "$profile" =~ ^[A-Za-z0-9._-]+$ ]] ; then
  echo "run.sh: a profile name uses letters, digits, '.', '_' and '-' only" >&2
  exit 2
fi

./scripts/install-deps.sh
# A build folder made by another generator cannot be reused by Ninja.
if [ -f build/release/CMakeCache.txt ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' build/release/CMakeCache.txt; then
  rm -rf build/release
fi
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_BUILD_TESTS=OFF
cmake --build build/release --parallel "$(nproc)"

data_home="${XDG_DATA_HOME:-$HOME/.local/share}"
# The service's data belongs to the default data folder, whatever the profile.
server_dir="$data_home/Zelvik/Zelvik/server"
if [ -n "$profile" ]; then
  profile_home="$data_home/zelvik-profiles/$profile"
  export XDG_DATA_HOME="$profile_home/data" XDG_CONFIG_HOME="$profile_home/config" XDG_CACHE_HOME="$profile_home/cache"
fi
app_data="${XDG_DATA_HOME:-$HOME/.local/share}/Zelvik/Zelvik"
app=./build/release/src/app/zelvik

names_service() {
  [ -n "$1" ] && [ -f "$1" ] && grep -q '"api_host_main"' "$1"
}
if [ "$no_server" = 1 ] || names_service "$app_data/deployment.json" || names_service "${ZELVIK_DEPLOYMENT:-}"; then
  exec "$app" "${app_args[@]}"
fi

override="$server_dir/deployment-local.json"
port_of() {
  grep -o '"api_host_main": *"http://127\.0\.0\.1:[0-9]*' "$1" | grep -o '[0-9]*$'
}
answers() {
  # A connection to the port is accepted: the service is up.
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

server_pid=""
if [ -f "$override" ] && port="$(port_of "$override")" && answers "$port" \
  && ! ./build/release/server/zelvik-server --data "$server_dir" --check-free >/dev/null 2>&1; then
  echo "Using the bookkeeping service already running on port $port."
else
  mkdir -p "$server_dir"
  chmod 700 "$server_dir"
  rm -f "$override"
  ./build/release/server/zelvik-server --data "$server_dir" --write-deployment "$override" &
  server_pid=$!
  trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 1 100); do
    if [ -f "$override" ] && port="$(port_of "$override")" && answers "$port"; then
      break
    fi
    if ! kill -0 "$server_pid" 2>/dev/null; then
      echo "run.sh: zelvik-server did not start (see above); ./run.sh --no-server starts the app alone" >&2
      exit 1
    fi
    sleep 0.1
  done
  if ! [ -f "$override" ]; then
    echo "run.sh: zelvik-server did not answer in time" >&2
    exit 1
  fi
fi

ZELVIK_DEPLOYMENT="$override" "$app" "${app_args[@]}"
