#!/usr/bin/zsh -f
# Drives the zsh completion in zsh: sets words, CURRENT and service as the
# completion system would, records what compadd is given (filtered by the
# word being completed, as compadd does), and compares.
# Usage: zsh_completion_test.zsh COMPLETION-FILE CATALOGUE-DOC
export LC_ALL=C
completion=$1
catalogue_doc=$2

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
sh "${0:h}/completion_store.sh" "$root"
export ZUVRA_LIB_ROOT=$root

typeset -a offered
typeset stub_prefix
compset() {
    [[ $1 == -P ]] && stub_prefix=${stub_prefix#$2}
    return 0
}
compadd() {
    local -a items
    local suffix=
    while (($#)); do
        case $1 in
            -a) items+=("${(@P)2}"); shift 2 ;;
            -S) suffix=$2; shift 2 ;;
            -*) shift ;;
            *) items+=("$@"); break ;;
        esac
    done
    local item
    for item in "${items[@]}"; do
        [[ ${item[1,${#stub_prefix}]} == "$stub_prefix" ]] && offered+=("$item$suffix")
    done
}

passed=0
failed=0
expect() { # description, expected words (sorted, one line), command, words after it...
    local description=$1 expected=$2
    service=$3
    words=("${@:3}")
    CURRENT=${#words}
    stub_prefix=${words[CURRENT]}
    offered=()
    source "$completion"
    local got=${(j: :)${(o)offered}}
    if [[ $got == "$expected" ]]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        print -r -- "FAIL: $description: expected [$expected], got [$got]"
    fi
}

all_names=${(j: :)${(o)${(f)"$("$catalogue_doc" names)"}}}
[[ ${#${(z)all_names}} -eq 22 ]] || { print "FAIL: the catalogue should list 22 names"; exit 1; }

expect "every property name" "$all_names" property-inspector ""
expect "a property prefix" "hsts-include-subdomains hsts-max-age hsts-preload" property-inspector hsts-
expect "the options" "-- --app --computed --global --help" property-inspector --
expect "apps, not --global" ".hidden a b api linked web" property-inspector --app ""
expect "an app prefix" "web" property-inspector --computed --app w
expect "after --app=" "api" property-inspector --app=ap
expect "report: the options" \
    "-- --all-apps --app --check --color --explain --format --help --ignore --output --severity --version --with --without" property-report -
expect "report: a property to give, with its =" "hsts-include-subdomains= hsts-max-age= hsts-preload=" \
    property-report --check --with hsts-
expect "report: after --with=" "proxy-read-timeout=" property-report --check --with=proxy-r
expect "report: no completion of a given value" "" property-report --check --with=hsts=
expect "report: a property to remove" "hsts-include-subdomains hsts-max-age hsts-preload" \
    property-report --check --without hsts-
expect "report: rule codes to ignore" "ZN701 ZN702 ZN703 ZN704 ZN705 ZN706 ZN707 ZN708" property-report --ignore ZN70
expect "report: the severities" "error warning" property-report --severity ""
expect "report: the formats" "gnu json prometheus sarif shell text" property-report --format ""
expect "report: after --format=" "sarif shell" property-report --format=s
expect "report: the colours" "always auto never" property-report --color ""
expect "report: apps" ".hidden a b api linked web" property-report --all-apps --app ""
expect "report: properties" "proxy-read-timeout" property-report --format json proxy-r
unset ZUVRA_LIB_ROOT
expect "no library root, no apps" "" property-report --app ""

print "$passed passed, $failed failed"
((failed == 0))
