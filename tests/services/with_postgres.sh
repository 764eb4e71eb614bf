#!/usr/bin/env bash
# Runs a test program against a throwaway PostgreSQL cluster: made with Debian's initdb in a
# fresh directory, listening on loopback only, with a random password for its one user; stopped
# and removed afterwards, whatever happens. The program finds the cluster in
# HALVANE_SERVICES_TEST_DB. Run as root (as CI is), the cluster runs as nobody, since PostgreSQL
# refuses to run as root. Exits 77 (skipped) when no PostgreSQL server is installed.
#   tests/services/with_postgres.sh PROGRAM [ARGS...]
set -euo pipefail

bindir=""
for candidate in /usr/lib/postgresql/*/bin; do
  [ -x "$candidate/initdb" ] && [ -x "$candidate/pg_ctl" ] && bindir="$candidate"
done
if [ -z "$bindir" ]; then
  echo "with_postgres: no PostgreSQL server (initdb, pg_ctl) installed; skipped" >&2
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/halvane-pg.XXXXXX")
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$work"
  as_owner=(runuser -u nobody --)
fi
started=0
cleanup() {
  if [ "$started" -eq 1 ]; then
    "${as_owner[@]}" "$bindir/pg_ctl" -D "$work/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

password=$(od -An -N24 -tx1 /dev/urandom | tr -d ' \n')
(umask 077 && printf '%s\n' "$password" >"$work/password")
[ "$(id -u)" -eq 0 ] && chown nobody "$work/password"
"${as_owner[@]}" "$bindir/initdb" -D "$work/data" -U halvane --auth=scram-sha-256 --pwfile="$work/password" \
  -E UTF8 --locale=C >"$work/initdb.log" 2>&1 || { cat "$work/initdb.log" >&2; exit 1; }
rm -f "$work/password"

# A free loopback port; should another process take it first, the start fails and is tried again.
for attempt in 1 2 3 4 5; do
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  if "${as_owner[@]}" "$bindir/pg_ctl" -D "$work/data" -l "$work/server.log" -w -t 60 \
       -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$work -c fsync=on" \
       start >/dev/null 2>&1; then
    started=1
    break
  fi
done
if [ "$started" -ne 1 ]; then
  echo "with_postgres: the cluster did not start" >&2
  cat "$work/server.log" >&2 || true
  exit 1
fi

export HALVANE_SERVICES_TEST_DB="postgresql://halvane:$password@127.0.0.1:$port/postgres"
status=0
"$@" || status=$?
exit $status
