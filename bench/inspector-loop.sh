#!/bin/bash
# What a platform script does without property-report: one computed lookup
# per app and property, each a run of property-inspector.
# Usage: inspector-loop.sh INSPECTOR PROPERTY-NAMES-FILE
inspector=$1
mapfile -t properties <"$2"
for dir in "$ZUVRA_LIB_ROOT"/config/nginx/*/; do
  app=${dir%/}
  app=${app##*/}
  [[ $app == --global ]] && continue
  for property in "${properties[@]}"; do
    "$inspector" --computed --app "$app" "$property"
  done
done
