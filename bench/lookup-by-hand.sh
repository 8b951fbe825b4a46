#!/bin/bash
# The computed lookup of proxy-read-timeout for one app, done by hand the
# way a shell script would do it without property-inspector.
app=$1
own="$ZUVRA_LIB_ROOT/config/nginx/$app/proxy-read-timeout"
if [[ -s $own ]]; then
  cat "$own"
  exit 0
fi
platform="$ZUVRA_LIB_ROOT/config/nginx/--global/proxy-read-timeout"
if [[ -e $platform ]]; then
  cat "$platform"
else
  printf '%s' 60s
fi
