#!/bin/bash
# The example set command on scratch stores: values judged together and
# stored all or none, refusals that write nothing, a new app, the platform
# level, and the statuses that tell a usage error and an unreadable store
# from values that break nginx.
# Usage: set_nginx_property_test.sh SCRIPT PROPERTY-REPORT
set -uo pipefail
script=$(realpath "$1")
report=$(realpath "$2")
scratch=$(mktemp -d)
chmod 755 "$scratch"
trap 'chmod -R u+rwx "$scratch"; rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

root=$scratch/root
fresh() {
  chmod -R u+rwx "$root" 2>/dev/null
  rm -rf "$root"
  mkdir -p "$root/config/nginx/--global" "$root/config/nginx/web" "$root/config/nginx/api"
  printf 'on' >"$root/config/nginx/web/proxy-buffering"
  chmod -R a+rX "$root"
}
# Every file of the store with its bytes.
snapshot() { (cd "$root" && find . -type f -print0 | sort -z | xargs -0 -r sha1sum); }
run() {
  out=$(ZUVRA_LIB_ROOT=$root PROPERTY_REPORT=$report dash "$script" "$@" 2>"$scratch/err")
  status=$?
  err=$(cat "$scratch/err")
}
expect() { # STATUS DESCRIPTION
  [[ $status == "$1" ]] || fail "$2: status $status, wanted $1; stdout [$out] stderr [$err]"
}
value() { cat "$root/config/nginx/$1/$2"; }

# The blog post's three buffer values: refused one by one, stored together.
fresh
before=$(snapshot)
run web proxy-buffer-size=128k
expect 1 "one buffer value alone"
[[ $err == *"(set with it: --with proxy-busy-buffers-size=128k --with 'proxy-buffers=8 32k')"* ]] ||
  fail "the refusal names no companions: [$err]"
[[ $(snapshot) == "$before" ]] || fail "a refusal wrote to the store"
run web proxy-buffer-size=128k 'proxy-buffers=4 256k' proxy-busy-buffers-size=256k
expect 0 "the three together"
[[ $(value web proxy-buffer-size) == 128k && $(value web proxy-buffers) == "4 256k" &&
  $(value web proxy-busy-buffers-size) == 256k ]] || fail "the three values are not stored as given"
[[ $out == *"stored proxy-buffers for web"* ]] || fail "no word of what was stored: [$out]"
leftovers=$(find "$root" -name '.*' -type f)
[[ -z $leftovers ]] || fail "temporary files left: $leftovers"
mode=$(stat -c %a "$root/config/nginx/web/proxy-buffers")
[[ $mode == 644 ]] || fail "a stored value has mode $mode under umask 022"

# One good value and one bad: neither is stored.
fresh
before=$(snapshot)
run web client-max-body-size=2m proxy-buffering=maybe
expect 1 "a bad value beside a good one"
[[ $(snapshot) == "$before" ]] || fail "half of a refused change was stored"
[[ $err == *"[ZN204]"* && $err == *"refused"* ]] || fail "the refusal does not say why: [$err]"

# A bad value in place of a bad one: refused all the same, though the
# error is of the same rule as the one it replaces.
for pair in "proxy-buffering=yes enabled" "proxy-read-timeout=60_sec 1_minute" \
  "hsts-max-age=1_year max-age=600"; do
  property=${pair%%=*}
  old=${pair#*=}
  old=${old% *}
  new=${pair##* }
  fresh
  printf '%s' "${old//_/ }" >"$root/config/nginx/web/$property"
  before=$(snapshot)
  run web "$property=${new//_/ }"
  expect 1 "a bad $property over a bad one"
  [[ $(snapshot) == "$before" ]] || fail "a bad $property was stored over a bad one"
  [[ $out != *stored* && $err == *"$property given: error:"* ]] || fail "the new value's error is not said: [$err]"
done

# A buffer size in place of another whose rule between values (ZN207)
# stays broken: refused too.
fresh
printf '16k' >"$root/config/nginx/web/proxy-buffer-size"
printf '8k' >"$root/config/nginx/web/proxy-busy-buffers-size"
before=$(snapshot)
run web proxy-buffer-size=32k
expect 1 "a buffer size whose rule stays broken"
[[ $(snapshot) == "$before" && $err == *"[ZN207]"* ]] || fail "a buffer size that keeps ZN207 was stored: [$err]"

# A value removed: judged as the change it is, so that what the platform
# gives in its place must hold too.
fresh
printf '16k' >"$root/config/nginx/web/proxy-buffer-size"
printf '16k' >"$root/config/nginx/web/proxy-busy-buffers-size"
before=$(snapshot)
run web proxy-busy-buffers-size
expect 1 "a removal that exposes the default"
[[ $err == *"proxy-busy-buffers-size \"8k\" (default)"* ]] || fail "the refusal does not name the default: [$err]"
[[ $(snapshot) == "$before" ]] || fail "a refused removal changed the store"
run web proxy-buffer-size proxy-busy-buffers-size proxy-buffering
expect 0 "values removed"
[[ ! -e $root/config/nginx/web/proxy-buffer-size && ! -e $root/config/nginx/web/proxy-busy-buffers-size &&
  ! -e $root/config/nginx/web/proxy-buffering ]] || fail "a removed value is still stored"
[[ $out == *"removed proxy-busy-buffers-size for web"* ]] || fail "no word of what was removed: [$out]"
run web hsts client-max-body-size=2m
expect 0 "a removal of a value that is not stored, beside a value"
[[ $out == *"no value of hsts was stored for web"* && $(value web client-max-body-size) == 2m ]] ||
  fail "the removal of an absent value is not said, or the value beside it not stored: [$out]"

# Warnings are shown and let through; the value keeps its bytes.
fresh
run web 'x-forwarded-for-value=$http_x_forwarded_for'
expect 0 "a value with a warning"
[[ $err == *"[ZN701]"* ]] || fail "the warning let through is not shown: [$err]"
[[ $(value web x-forwarded-for-value) == '$http_x_forwarded_for' ]] || fail "the value is not stored as given"
run web 'hsts-max-age=31536000
'
[[ $(od -An -c "$root/config/nginx/web/hsts-max-age" | tr -d ' ') == '31536000\n' ]] ||
  fail "the trailing line feed of a value was lost"

# An app with no directory: refused as a likely typo unless it is new.
fresh
run wbe hsts=true
expect 2 "an app with no directory"
[[ ! -e $root/config/nginx/wbe ]] || fail "the refused app got a directory"
[[ $err == *"is the name right?"* ]] || fail "the refusal does not ask about the name: [$err]"
run --new shop hsts=false
expect 0 "a new app"
[[ $(value shop hsts) == false ]] || fail "the new app's first value is not stored"

# The platform level, judged with every app that inherits it.
fresh
run --global proxy-read-timeout=30s
expect 0 "a platform-wide value"
[[ $(value --global proxy-read-timeout) == 30s ]] || fail "the platform-wide value is not stored"
[[ $err == *"proxy-read-timeout: taken by 2 apps: api, web"* ]] || fail "the reach is not shown: [$err]"
printf '8k' >"$root/config/nginx/web/proxy-busy-buffers-size"
before=$(snapshot)
run --global proxy-buffer-size=16k
expect 1 "a platform-wide value that breaks an app"
[[ $err == *"web proxy-busy-buffers-size app: error:"* ]] || fail "the app it breaks is not named: [$err]"
[[ $(snapshot) == "$before" ]] || fail "a refused platform-wide value was stored"

# Usage errors, and a store that cannot be read: statuses of their own.
fresh
before=$(snapshot)
for args in "web" "web proxy-read-timout=1s" "web novalue" "../etc hsts=true" "--new --global hsts=true"; do
  # shellcheck disable=SC2086 # the cases are words
  run $args
  expect 2 "usage: $args"
done
[[ $(snapshot) == "$before" ]] || fail "a usage error wrote to the store"
run web proxy-read-timout=1s
[[ $err == *"did you mean proxy-read-timeout?"* ]] || fail "a mistyped property gets no hint: [$err]"
out=$(env -u ZUVRA_LIB_ROOT PROPERTY_REPORT=$report dash "$script" web hsts=true 2>&1)
status=$?
expect 2 "no ZUVRA_LIB_ROOT"

# The apps cannot be listed by the user who sets the value: the change
# cannot be judged, which is no refusal of the value.
fresh
chmod 0311 "$root/config/nginx"
cp "$script" "$scratch/set-nginx-property"
cp "$report" "$scratch/property-report"
chmod 755 "$scratch/set-nginx-property" "$scratch/property-report"
as=()
if [[ $(id -u) == 0 ]]; then
  as=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
out=$("${as[@]}" env ZUVRA_LIB_ROOT="$root" PROPERTY_REPORT="$scratch/property-report" dash \
  "$scratch/set-nginx-property" --global hsts=true 2>"$scratch/err")
status=$?
err=$(cat "$scratch/err")
chmod 0755 "$root/config/nginx"
expect 3 "a store whose apps cannot be listed"
[[ $err == *"cannot be judged"* && $err == *"[ZN002]"* ]] || fail "the reason is not shown: [$err]"
[[ ! -e $root/config/nginx/--global/hsts ]] || fail "a value was stored though the change was not judged"

# A library root that is no directory, or is missing: no store to judge
# against, which is no usage error.
for kind in file missing; do
  rm -rf "$scratch/notroot"
  [[ $kind == missing ]] || printf 'x' >"$scratch/notroot"
  out=$(ZUVRA_LIB_ROOT=$scratch/notroot PROPERTY_REPORT=$report dash "$script" shop hsts=true 2>"$scratch/err")
  status=$?
  err=$(cat "$scratch/err")
  expect 3 "a library root that is a $kind"
  [[ $err == *"library root $scratch/notroot"* && $err != *"is the name right"* ]] ||
    fail "the library root that is a $kind is not said: [$err]"
done
rm -f "$scratch/notroot"

# A directory, or anything else that a rename would not replace, where a
# value goes: refused before anything is written; also for a value that
# holds "=" and a value removed.
for kind in directory fifo fifo-with-equals removal-of-directory; do
  fresh
  place=$root/config/nginx/web/proxy-buffers
  values=(proxy-buffer-size=128k 'proxy-buffers=4 256k' proxy-busy-buffers-size=256k)
  case $kind in
  directory) mkdir "$place" ;;
  fifo) mkfifo "$place" ;;
  fifo-with-equals)
    place=$root/config/nginx/web/access-log-format
    mkfifo "$place"
    values=('access-log-format=combined buffer=32k flush=5s')
    ;;
  removal-of-directory)
    mkdir "$place"
    values=(proxy-buffers)
    ;;
  esac
  before=$(snapshot)
  run web "${values[@]}"
  expect 3 "a $kind where a value goes"
  [[ $out != *stored* ]] || fail "a $kind in its place, and the script says it stored: [$out]"
  [[ $err == *"is no regular file"* ]] || fail "the $kind is not named: [$err]"
  [[ $(snapshot) == "$before" ]] || fail "something was stored beside the $kind"
  [[ -z $(find "$root" -name '.*.*' ! -name '.' ) ]] || fail "a temporary was left beside the $kind"
done

# A mistyped app: the app meant is named.
fresh
run wbe hsts=true
expect 2 "a mistyped app"
[[ $err == *'(did you mean web?)'* ]] || fail "the mistyped app gets no hint: [$err]"

# A directory made at a value's place after the check and before the
# store: the rename fails rather than move the value into it.
fresh
made=$scratch/mkdir-report
printf '#!/bin/sh\n"%s" "$@"\nstatus=$?\nmkdir "%s"\nexit $status\n' "$report" \
  "$root/config/nginx/web/proxy-read-timeout" >"$made"
chmod 755 "$made"
out=$(ZUVRA_LIB_ROOT=$root PROPERTY_REPORT=$made dash "$script" web proxy-read-timeout=30s 2>"$scratch/err")
status=$?
err=$(cat "$scratch/err")
expect 3 "a directory made where the value goes"
[[ $out != *stored* ]] || fail "a value renamed into a directory was said stored: [$out]"
[[ -z $(ls -A "$root/config/nginx/web/proxy-read-timeout") ]] || fail "the value went into the directory"
[[ -z $(find "$root" -name '.*.*' ! -name '.') ]] || fail "a temporary was left beside the directory"

# The lock is exclusive: while another holds the store even for reading,
# a change waits, and gives up when its wait is over.
fresh
flock -s "$root" sleep 3 &
holder=$!
sleep 0.3
before=$(snapshot)
out=$(ZUVRA_LIB_ROOT=$root PROPERTY_REPORT=$report SET_NGINX_PROPERTY_WAIT=0.5 dash "$script" web hsts=false \
  2>"$scratch/err")
status=$?
err=$(cat "$scratch/err")
kill "$holder" 2>/dev/null
wait "$holder" 2>/dev/null
expect 3 "a change while the store is locked"
[[ $err == *"did not end in time"* && $(snapshot) == "$before" ]] || fail "a change went past a lock: [$err]"

# Two runs at once, each of which passes alone, on a check slow enough
# that both would judge the store as it was: the lock makes the second
# judge what the first left, and the store passes the check at the end.
# (Without the lock, a round fails when the second run's value of the
# busy buffers is renamed last: one round in two.)
slow=$scratch/slow-report
printf '#!/bin/sh\nsleep 0.3\nexec "%s" "$@"\n' "$report" >"$slow"
chmod 755 "$slow"
for round in 1 2 3 4 5 6 7 8; do
  fresh
  ZUVRA_LIB_ROOT=$root PROPERTY_REPORT=$slow dash "$script" web proxy-buffer-size=16k proxy-busy-buffers-size=16k \
    >/dev/null 2>&1 &
  first=$!
  ZUVRA_LIB_ROOT=$root PROPERTY_REPORT=$slow dash "$script" web proxy-busy-buffers-size=8k client-max-body-size=2m \
    >/dev/null 2>&1 &
  second=$!
  wait "$first"
  first_status=$?
  wait "$second"
  second_status=$?
  [[ $((first_status + second_status)) -le 1 ]] ||
    fail "round $round: statuses $first_status and $second_status: at most one may be refused"
  ZUVRA_LIB_ROOT=$root "$report" --check --app web >/dev/null 2>&1 ||
    fail "round $round: two runs at once left a store that fails the check: $(ZUVRA_LIB_ROOT=$root "$report" --check --app web 2>&1)"
done

if ((failures > 0)); then
  echo "$failures failed"
  exit 1
fi
echo "set-nginx-property: ok"
