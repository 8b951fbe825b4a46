#!/bin/sh
# The library root that every completion test completes from: four apps,
# one with a blank in its name, one whose name begins with a dot, a link to an app, platform-wide values and a
# file that is no app.
# Usage: completion_store.sh DIRECTORY
set -eu
root=$1
mkdir -p "$root/config/nginx/web" "$root/config/nginx/api" "$root/config/nginx/--global" "$root/config/nginx/a b" \
  "$root/config/nginx/.hidden"
touch "$root/config/nginx/not-an-app"
ln -s "$root/config/nginx/web" "$root/config/nginx/linked"
