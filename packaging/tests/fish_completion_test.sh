#!/bin/sh
# Lays the fish completion out as it is installed (one file per command
# name, which fish looks up) in a scratch directory, with a scratch home so
# that no user configuration plays a part, and runs the fish test there.
# Usage: fish_completion_test.sh FISH COMPLETION-FILE CATALOGUE-DOC RULES-DOC FORMATS-DOC
set -eu
fish=$1
completion=$2
catalogue_doc=$3
rules_doc=$4
formats_doc=$5
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/completions"
for command in property-inspector property-report; do
  cp "$completion" "$dir/completions/$command.fish"
done
HOME=$dir XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data \
  "$fish" --no-config "$(dirname "$0")/fish_completion_test.fish" "$dir/completions" "$catalogue_doc" "$rules_doc" "$formats_doc"
