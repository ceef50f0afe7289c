#!/usr/bin/env bash
# The local bookkeeping service as ./run.sh shares it between profiles: one
# zelvik-server per data folder, started by the first app that needs it and
# kept running while any app still uses it.
#
#   zelvik-service.sh attach SERVER_PROGRAM SERVER_DIR USER_PID
#       Starts the service on SERVER_DIR unless one already answers there,
#       and records USER_PID (a running ./run.sh) as one of its users. Prints
#       the path of the deployment override that points an app at it.
#   zelvik-service.sh leave SERVER_DIR USER_PID
#       Forgets USER_PID; when no user is left, stops the service.
#   zelvik-service.sh codes SERVER_DIR APP_DATA WATCH_PID
#       Prints, as they come, the sign-in codes the service made for the app
#       whose data folder is APP_DATA, until WATCH_PID ends.
#
# Users live in SERVER_DIR/users, one file per process holding its start
# time, so a process that ended without leaving (killed) no longer counts and
# a later process with the same number is not taken for it. Changes to them
# are made under SERVER_DIR/users.lock.
set -euo pipefail

die() {
  echo "zelvik-service.sh: $*" >&2
  exit 1
}

# The start time of a process (clock ticks since boot); empty when it is gone.
started_at() {
  local stat
  stat="$(cat "/proc/$1/stat" 2>/dev/null)" || return 0
  # The name in parentheses may hold blanks: the fields after it are counted.
  stat="${stat##*) }"
  # shellcheck disable=SC2086
  set -- $stat
  echo "${20}"
}

# Drops the users that ended without leaving.
prune() {
  local file pid
  for file in "$1"/users/*; do
    [ -e "$file" ] || continue
    pid="${file##*/}"
    if [ "$(started_at "$pid")" != "$(cat "$file" 2>/dev/null)" ]; then
      rm -f "$file"
    fi
  done
}

has_users() {
  local file
  for file in "$1"/users/*; do
    [ -e "$file" ] && return 0
  done
  return 1
}

port_of() {
  grep -o '"api_host_main": *"http://127\.0\.0\.1:[0-9]*' "$1" | grep -o '[0-9]*$'
}

answers() {
  # A connection to the port is accepted: the service is up.
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# The process that holds the service's folder (the first line of its lock
# file), when it runs and is the service.
service_pid() {
  local pid
  pid="$(head -n 1 "$1/zelvik-server.lock" 2>/dev/null)" || return 0
  [[ "$pid" =~ ^[0-9]+$ ]] || return 0
  if tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" | grep -q 'zelvik-server'; then
    echo "$pid"
  fi
}

attach() {
  local program="$1" dir="$2" user="$3" override port pid
  [ -x "$program" ] || die "no zelvik-server program at $program"
  mkdir -p "$dir/users"
  chmod 700 "$dir"
  exec 9>"$dir/users.lock"
  flock 9
  prune "$dir"
  started_at "$user" >"$dir/users/$user"
  [ -s "$dir/users/$user" ] || die "no running process $user"
  override="$dir/deployment-local.json"
  if [ -f "$override" ] && port="$(port_of "$override")" && answers "$port" \
    && ! "$program" --data "$dir" --check-free >/dev/null 2>&1; then
    echo "Using the bookkeeping service already running on port $port." >&2
  else
    rm -f "$override"
    # A session of its own: the service outlives the terminal that started
    # it while another app still uses it. Its own output goes to a file.
    setsid "$program" --data "$dir" --write-deployment "$override" \
      >>"$dir/zelvik-server.out" 2>&1 </dev/null 9>&- &
    pid=$!
    for _ in $(seq 1 100); do
      if [ -f "$override" ] && port="$(port_of "$override")" && answers "$port"; then
        break
      fi
      if ! kill -0 "$pid" 2>/dev/null; then
        rm -f "$dir/users/$user"
        tail -n 5 "$dir/zelvik-server.out" >&2 || true
        die "zelvik-server did not start; ./run.sh --no-server starts the app alone"
      fi
      sleep 0.1
    done
    if ! [ -f "$override" ]; then
      rm -f "$dir/users/$user"
      die "zelvik-server did not answer in time"
    fi
    echo "Started the bookkeeping service on port $port; it runs while any app uses it." >&2
  fi
  echo "$override"
}

leave() {
  local dir="$1" user="$2" pid
  [ -d "$dir/users" ] || return 0
  exec 9>"$dir/users.lock"
  flock 9
  rm -f "$dir/users/$user"
  prune "$dir"
  has_users "$dir" && return 0
  pid="$(service_pid "$dir")"
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  echo "zelvik-service.sh: the service (process $pid) did not stop" >&2
}

# The device id the app of APP_DATA sends with its requests ("devid").
device_of() {
  tr -d ' \t\r\n' <"$1/settings.json" 2>/dev/null \
    | grep -o '"local_device_id":{"s":"[^"]*"' | sed 's/.*"s":"//; s/"$//' || true
}

codes() {
  local dir="$1" app_data="$2" watch="$3" line before code device account mine
  # Lines: "<time> sign-in code for <account> (device <id>): <code>".
  tail -n 0 -F --pid="$watch" "$dir/zelvik-server.log" 2>/dev/null | while IFS= read -r line; do
    [[ "$line" == *"sign-in code for "*" (device "*"): "* ]] || continue
    code="${line##*: }"
    before="${line%: *}"
    device="${before##*(device }"
    device="${device%)}"
    account="${before#*sign-in code for }"
    account="${account% (device *}"
    mine="$(device_of "$app_data")"
    # The app writes its id a moment after it first sends it.
    for _ in $(seq 1 20); do
      [ -n "$mine" ] && break
      sleep 0.1
      mine="$(device_of "$app_data")"
    done
    if [ "$device" = "$mine" ] || [ "$device" = unknown ] || [ -z "$mine" ]; then
      echo "Sign-in code for $account: $code"
    fi
  done
}

command="${1:-}"
shift || true
case "$command" in
  attach) [ $# -eq 3 ] || die "attach SERVER_PROGRAM SERVER_DIR USER_PID"; attach "$@" ;;
  leave) [ $# -eq 2 ] || die "leave SERVER_DIR USER_PID"; leave "$@" ;;
  codes) [ $# -eq 3 ] || die "codes SERVER_DIR APP_DATA WATCH_PID"; codes "$@" ;;
  *) die "attach, leave or codes" ;;
esac
