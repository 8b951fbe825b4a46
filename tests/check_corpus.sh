#!/usr/bin/env bash
# The output over a corpus of stores and requests: the check in every format,
# changes at an app and platform-wide, --all-apps, --ignore, --severity,
# colour, stores that are missing or cannot be read; the report in each of
# its formats, the help and the usage errors of formats. Prints each run's
# stdout, stderr and status, so that two builds can be compared byte for
# byte:
#   tests/check_corpus.sh build/property-report >before
#   ... change the code, rebuild ...
#   tests/check_corpus.sh build/property-report >after && cmp before after
# The stores live under a fixed scratch directory, and each run starts
# there, so that the paths in the output are the same in every run.
set -euo pipefail
report=$(realpath "$1")
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=${CHECK_CORPUS_DIR:-/tmp/property-check-corpus}
rm -rf "$work"
mkdir -p "$work"
cd "$work"

# The bundled example, and a store with every kind of entry: errors with
# fixes and companions, warnings, a stray file, values on several lines,
# an app with a name to quote, an unreadable value.
cp -r "$source_dir/examples/lib-root" example
mkdir -p wide/config/nginx
cp -r example/config/nginx/. wide/config/nginx/
n=wide/config/nginx
mkdir -p "$n/shop" "$n/blog" "$n/odd app" "$n/-"
printf '90;' >"$n/shop/proxy-read-timeout"
printf '[::]' >"$n/shop/bind-address-ipv6"
printf 'buffer=512k flush=1m' >"$n/shop/access-log-format"
printf '128k' >"$n/shop/proxy-buffer-size"
printf 'True' >"$n/shop/hsts"
printf 'max-age=31536000;' >"$n/blog/hsts-max-age"
printf '/var/log/nginx/$host.error.log' >"$n/blog/error-log-path"
printf '2001:db8::5' >"$n/blog/bind-address-ipv4"
printf 'x' >"$n/blog/proxy-read-timeot"
printf '10m\n20m' >"$n/odd app/client-max-body-size"
printf 'on' >"$n/-/proxy-buffering"
printf '4 256k' >"$n/--global/proxy-buffers"
printf 'secret' >"$n/shop/x-forwarded-proto-value"
chmod 000 "$n/shop/x-forwarded-proto-value"
mkdir -p "$n/locked"
printf '90s' >"$n/locked/proxy-read-timeout"
# A store whose directory nobody may read.
mkdir -p closed/config/nginx/web
printf '90s' >closed/config/nginx/web/proxy-read-timeout
chmod 000 closed/config/nginx
# An empty store.
mkdir -p empty/config/nginx

# Runs as nobody, so that a mode of 000 keeps the file out of reach.
chmod -R a+rX "$work" 2>/dev/null || true
chmod 000 "$n/shop/x-forwarded-proto-value" "$n/locked" closed/config/nginx
as_nobody=()
if [[ $(id -u) == 0 ]]; then
  as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi

case_number=0
run() {
  local root=$1
  shift
  case_number=$((case_number + 1))
  local out err status=0
  out=$(mktemp)
  err=$(mktemp)
  env -i PATH=/usr/bin:/bin ZUVRA_LIB_ROOT="$root" "${as_nobody[@]}" "$report" "$@" >"$out" 2>"$err" </dev/null ||
    status=$?
  printf '=== %d: ZUVRA_LIB_ROOT=%s %s\n--- stdout\n' "$case_number" "$root" "$*"
  # The metrics' time of the run is the one byte that differs between runs.
  sed -E 's/^(property_check_last_run_timestamp_seconds) [0-9]+$/\1 TIME/' "$out"
  printf '\n--- stderr\n'
  cat "$err"
  printf '\n--- status %d\n' "$status"
  rm -f "$out" "$err"
}

formats=(text json gnu sarif)
for format in "${formats[@]}"; do
  for root in example wide; do
    run "$root" --check --format "$format"
    run "$root" --check --format "$format" --all-apps
    run "$root" --check --format "$format" --app web --app shop --app blog
    run "$root" --check --format "$format" --app "odd app" --app - --app nosuchapp --app locked
    run "$root" --check --format "$format" --all-apps --ignore ZN408:api,ZN701 --ignore ZN101:shop
    run "$root" --check --format "$format" --all-apps --severity error
    run "$root" --check --format "$format" --app web --with proxy-buffer-size=128k --with 'proxy-buffers=4 256k'
    run "$root" --check --format "$format" --app shop --with proxy-read-timeout=90s --without hsts
    run "$root" --check --format "$format" --app newapp --with proxy-read-timeout=30s
    run "$root" --check --format "$format" --all-apps --with proxy-buffer-size=16k
    run "$root" --check --format "$format" --with proxy-read-timeout=30d --without proxy-busy-buffers-size
    run "$root" --check --format "$format" --app web --app shop --with proxy-buffer-size=16k --ignore ZN207
    run "$root" --check --format "$format" --all-apps --with hsts=false --severity error --ignore ZN702
    run "$root" --check --format "$format" --app blog proxy-read-timeout error-log-path
  done
  for root in closed empty missing; do
    run "$root" --check --format "$format"
    run "$root" --check --format "$format" --all-apps
    run "$root" --check --format "$format" --app web --with proxy-read-timeout=30s
    run "$root" --check --format "$format" --all-apps --with proxy-read-timeout=30s
  done
done
for color in always never auto; do
  run wide --check --color="$color" --all-apps
  run wide --check --color="$color" --all-apps --with proxy-buffer-size=16k
done
# The check as metrics, and the report in each of its formats.
for root in example wide closed missing; do
  run "$root" --check --format prometheus --all-apps
  run "$root" --check --format prometheus --app web
  for format in text json shell; do
    run "$root" --format "$format"
    run "$root" --format "$format" --app web
    run "$root" --format "$format" --app shop --with proxy-read-timeout=90s --without hsts proxy-read-timeout hsts
  done
  run "$root" --all-apps
  run "$root" --format json --all-apps
  run "$root" --color=always --app web --app "odd app"
done
# The help, and the usage errors that name formats and modes.
run example --help
run example --format nosuch
run example --check --format shell
run example --format gnu
run example --format sarif --app web
run example --check --format prometheus --with hsts=true
run example --format shell --all-apps
run example --format shell --app web --app shop
