#!/bin/bash
# Drives the bash completion as bash itself would: sets COMP_WORDS and
# COMP_CWORD, calls the function, compares COMPREPLY.
# Usage: completion_test.sh COMPLETION-FILE CATALOGUE-DOC RULES-DEF FORMATS-DOC
set -u
export LC_ALL=C
completion=$1
catalogue_doc=$2
rules_def=$3
formats_doc=$4
# shellcheck source=/dev/null
source "$completion"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
sh "$(dirname "$0")/completion_store.sh" "$root"
export ZUVRA_LIB_ROOT=$root

passed=0
failed=0
complete_with=_property_inspector
expect() { # description, expected words (sorted, one line), words of the command line...
  local description=$1 expected=$2
  shift 2
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "$complete_with"
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' ' -)
  if [[ $got == "$expected" ]]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL: $description: expected [$expected], got [$got]"
  fi
}

all_names=$("$catalogue_doc" names | sort | paste -sd ' ' -)
[[ -n $all_names ]] || { echo "FAIL: the catalogue should list the names"; exit 1; }

expect "every property name" "$all_names" property-inspector ""
expect "a property prefix" "hsts-include-subdomains hsts-max-age hsts-preload" property-inspector hsts-
expect "one property" "proxy-read-timeout" property-inspector --global proxy-r
expect "the options" "-- --app --computed --global --help" property-inspector --
expect "an option prefix" "--computed" property-inspector --c
expect "app names: directories, not --global" ".hidden a\\ b api linked web" property-inspector --app ""
expect "an app prefix" "web" property-inspector --computed --app w
expect "after --app=" ".hidden a\\ b api linked web" property-inspector --app = ""
expect "right after --app=" ".hidden a\\ b api linked web" property-inspector --app =
expect "after --app= with a prefix" "api" property-inspector --app = ap
expect "a property after the app" "x-forwarded-ssl" property-inspector --app web x-forwarded-s

complete_with=_property_report
expect "report: every property name" "$all_names" property-report ""
expect "report: the options" \
  "-- --all-apps --app --check --color --confirm --confirm-limit --explain --format --help --ignore --output --severity --version --with --without" \
  property-report --
expect "report: a property to give, with its =" "hsts-include-subdomains= hsts-max-age= hsts-preload=" \
  property-report --check --with hsts-
expect "report: after --with=" "proxy-read-timeout=" property-report --check --with = proxy-r
expect "report: no completion of a given value" "" property-report --check --with hsts-max-age = ""
expect "report: a property to remove" "hsts-include-subdomains hsts-max-age hsts-preload" \
  property-report --check --without hsts-
all_codes=$(sed -n 's/^CHECK_RULE([a-zA-Z0-9]*, "\(ZN[0-9]*\)".*/\1/p' "$rules_def" | sort | paste -sd ' ' -)
[[ $(wc -w <<<"$all_codes") -gt 40 ]] || { echo "FAIL: the rule catalogue should list the codes"; exit 1; }
expect "report: the rule codes to explain" "$all_codes list" property-report --explain ""
codes_from() { tr ' ' '\n' <<<"$all_codes" | grep "^$1" | paste -sd ' ' -; }
expect "report: a rule code prefix" "$(codes_from ZN70)" property-report --check --ignore ZN70
expect "report: after --ignore=" "$(codes_from ZN00)" property-report --check --ignore = ZN00
expect "report: the severities" "error warning" property-report --check --severity ""
expect "report: an option prefix" "--all-apps --app" property-report --a
all_formats=$("$formats_doc" names | sort | paste -sd ' ' -)
[[ -n $all_formats ]] || { echo "FAIL: the table of formats should list the names"; exit 1; }
expect "report: the formats" "$all_formats" property-report --format ""
expect "report: a format prefix" "$("$formats_doc" names | sort | grep '^s' | paste -sd ' ' -)" property-report --format s
expect "report: the colours" "always auto never" property-report --color ""
expect "report: after --format=" "$all_formats" property-report --format = ""
expect "report: app names" ".hidden a\\ b api linked web" property-report --app ""
expect "report: after --app=" "api" property-report --app = ap
expect "report: properties after options" "hsts-include-subdomains hsts-max-age hsts-preload" property-report \
  --all-apps --format json hsts-

complete_with=_property_inspector
unset ZUVRA_LIB_ROOT
expect "no library root, no apps" "" property-inspector --app ""
export ZUVRA_LIB_ROOT=$root/nowhere
expect "a missing library root, no apps" "" property-inspector --app ""

for command in property-inspector property-report; do
  complete -p "$command" >/dev/null 2>&1 || { echo "FAIL: no completion registered for $command"; failed=$((failed + 1)); }
done
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
