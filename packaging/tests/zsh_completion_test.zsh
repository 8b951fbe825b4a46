#!/usr/bin/zsh -f
# Drives the zsh completion in zsh: sets words, CURRENT and service as the
# completion system would, records what compadd is given (filtered by the
# word being completed, as compadd does), and compares.
# Usage: zsh_completion_test.zsh COMPLETION-FILE CATALOGUE-DOC RULES-DOC FORMATS-DOC
export LC_ALL=C
completion=$1
catalogue_doc=$2
rules_doc=$3
formats_doc=$4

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
[[ -n $all_names ]] || { print "FAIL: the catalogue should list the names"; exit 1; }
all_formats=${(j: :)${(o)${(f)"$("$formats_doc" names)"}}}
[[ -n $all_formats ]] || { print "FAIL: the table of formats should list the names"; exit 1; }
formats=(${(z)all_formats})
formats_s=${(j: :)${(M)formats:#s*}}
codes_zn70=${(j: :)${(M)${(o)${(f)"$("$rules_doc" codes)"}}:#ZN70*}}

expect "every property name" "$all_names" property-inspector ""
expect "a property prefix" "hsts-include-subdomains hsts-max-age hsts-preload" property-inspector hsts-
expect "the options" "-- --app --computed --global --help" property-inspector --
expect "apps, not --global" ".hidden a b api linked web" property-inspector --app ""
expect "an app prefix" "web" property-inspector --computed --app w
expect "after --app=" "api" property-inspector --app=ap
expect "report: the options" \
    "-- --all-apps --app --check --color --confirm --confirm-limit --explain --format --help --ignore --output --severity --version --with --without" property-report -
expect "report: a property to give, with its =" "hsts-include-subdomains= hsts-max-age= hsts-preload=" \
    property-report --check --with hsts-
expect "report: after --with=" "proxy-read-timeout=" property-report --check --with=proxy-r
expect "report: no completion of a given value" "" property-report --check --with=hsts=
expect "report: a property to remove" "hsts-include-subdomains hsts-max-age hsts-preload" \
    property-report --check --without hsts-
expect "report: rule codes to ignore" "$codes_zn70" property-report --ignore ZN70
expect "report: the severities" "error warning" property-report --severity ""
expect "report: the formats" "$all_formats" property-report --format ""
expect "report: after --format=" "$formats_s" property-report --format=s
expect "report: the colours" "always auto never" property-report --color ""
expect "report: apps" ".hidden a b api linked web" property-report --all-apps --app ""
expect "report: properties" "proxy-read-timeout" property-report --format json proxy-r
unset ZUVRA_LIB_ROOT
expect "no library root, no apps" "" property-report --app ""

print "$passed passed, $failed failed"
((failed == 0))
