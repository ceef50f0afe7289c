#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts Zelvik.
#
# Unless the app's data folder or ZELVIK_DEPLOYMENT holds a deployment file
# that names a service ("api_host_main"), the local bookkeeping service
# (zelvik-server) is started first on a free loopback port, with its data in
# <data folder>/server/, and the app is pointed at it. A service that is
# already running for that folder (another ./run.sh, another profile) is used
# instead of a second one; the service stops when the last app using it exits
# (scripts/zelvik-service.sh). The sign-in codes an app asks for are printed
# in the terminal of the ./run.sh that started it.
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

# The service is shared: started by the first app that needs it, it runs on
# while any app (any profile) still uses it and stops with the last one.
server_program=./build/release/server/zelvik-server
override="$(./scripts/zelvik-service.sh attach "$server_program" "$server_dir" $$)" || exit 1
trap './scripts/zelvik-service.sh leave "$server_dir" $$' EXIT
# No mail is sent: the codes this profile's app asks for are printed here.
./scripts/zelvik-service.sh codes "$server_dir" "$app_data" $$ &
echo "Sign-in codes asked for by this app show here (all of them: $server_dir/zelvik-server.log)."

ZELVIK_DEPLOYMENT="$override" "$app" "${app_args[@]}"
