#!/usr/bin/env bash
# Starts or stops the private PostgreSQL server of a test run.
#   pgfixture.sh start STATE_DIR   -> writes STATE_DIR/port (or STATE_DIR/absent)
#   pgfixture.sh stop  STATE_DIR
#   pgfixture.sh pause STATE_DIR    -> the server stopped (fast), its data kept
#   pgfixture.sh resume STATE_DIR   -> started again on its port
# With VELMOR_PG_CLAVE set, the server asks for that password (scram-sha-256).
set -u
cmd=$1
state=$2
mkdir -p "$state"

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

start_on() {
  as_owner "$bindir/pg_ctl" -D "$data/db" -l "$data/server.log" -w -t 60 \
    -o "-p $1 -h 127.0.0.1 -k $data -c fsync=off -c full_page_writes=off -c max_connections=200" start >/dev/null
}

case "$cmd" in
start)
  rm -f "$state/port" "$state/absent"
  if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
    echo "PostgreSQL is not installed" > "$state/absent"
    echo "PostgreSQL is not installed: server tests will be skipped"
    exit 0
  fi
  # An earlier run that was interrupted may have left its server.
  if [ -f "$state/datadir" ]; then "$0" stop "$state"; fi
  # In memory where there is room: the tests create and drop many databases, and a
  # disk file system spends more time on their files than the server on its statements.
  parent=/tmp
  if [ -d /dev/shm ] && [ -w /dev/shm ] && \
     [ "$(df -Pk /dev/shm | awk 'NR==2 {print $4}')" -gt $((4 * 1024 * 1024)) ]; then
    parent=/dev/shm
  fi
  data=$(mktemp -d "$parent/velmor-pg.XXXXXX")
  [ "$(id -u)" -eq 0 ] && chown postgres: "$data"
  chmod 700 "$data"
  echo "$data" > "$state/datadir"
  auth=(--auth=trust)
  if [ -n "${VELMOR_PG_CLAVE:-}" ]; then
    (umask 077; printf '%s\n' "$VELMOR_PG_CLAVE" > "$data/pwfile")
    [ "$(id -u)" -eq 0 ] && chown postgres: "$data/pwfile"
    auth=(--auth=scram-sha-256 "--pwfile=$data/pwfile")
  fi
  as_owner "$bindir/initdb" -D "$data/db" -U velmor_test "${auth[@]}" -E UTF8 --locale=C.UTF-8 >"$state/initdb.log" 2>&1 \
    || { cat "$state/initdb.log"; exit 1; }
  rm -f "$data/pwfile"
  for attempt in 1 2 3 4 5; do
    port=$(( 20000 + (RANDOM % 20000) ))
    if start_on "$port"; then
      echo "$port" > "$state/port"
      echo "PostgreSQL test server on 127.0.0.1:$port"
      exit 0
    fi
  done
  cat "$data/server.log"
  exit 1
  ;;
pause)
  data=$(cat "$state/datadir")
  as_owner "$bindir/pg_ctl" -D "$data/db" -m fast -w -t 60 stop >/dev/null
  ;;
resume)
  data=$(cat "$state/datadir")
  start_on "$(cat "$state/port")" || { cat "$data/server.log"; exit 1; }
  ;;
stop)
  if [ -f "$state/datadir" ]; then
    data=$(cat "$state/datadir")
    [ -n "$bindir" ] && as_owner "$bindir/pg_ctl" -D "$data/db" -m immediate stop >/dev/null 2>&1
    rm -rf "$data"
  fi
  rm -f "$state/datadir" "$state/port"
  exit 0
  ;;
esac
