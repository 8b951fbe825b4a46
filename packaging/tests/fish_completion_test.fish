# Asks fish itself what it would complete (complete --do-complete) with the
# completion loaded as fish loads it, by command name, and compares.
# Usage: fish fish_completion_test.fish COMPLETION-DIRECTORY CATALOGUE-DOC RULES-DOC FORMATS-DOC
set -gx LC_ALL C
set -l completions $argv[1]
set -l catalogue_doc $argv[2]
set -l rules_doc $argv[3]
set -l formats_doc $argv[4]
set -g fish_complete_path $completions $fish_complete_path

set -l root (mktemp -d)
sh (dirname (status filename))/completion_store.sh $root
set -gx ZUVRA_LIB_ROOT $root
# fish loads a command's completion only when the command is found.
mkdir $root/bin
for command in property-inspector property-report
    printf '#!/bin/sh\n' >$root/bin/$command
    chmod +x $root/bin/$command
end
set -gx PATH $root/bin $PATH

set -g passed 0
set -g failed 0
function expect -a description expected commandline
    set -l got (complete --do-complete "$commandline" | string replace -r '\t.*' '' | sort | string join ' ')
    if test "$got" = "$expected"
        set passed (math $passed + 1)
    else
        set failed (math $failed + 1)
        printf 'FAIL: %s: expected [%s], got [%s]\n' $description $expected "$got"
    end
end

set -l all_names ($catalogue_doc names | sort | string join ' ')
test -n "$all_names"; or begin
    echo "FAIL: the catalogue should list the names"
    exit 1
end
set -l all_formats ($formats_doc names | sort | string join ' ')
test -n "$all_formats"; or begin
    echo "FAIL: the table of formats should list the names"
    exit 1
end
set -l codes_zn70 ($rules_doc codes | sort | string match 'ZN70*' | string join ' ')

expect "every property name" "$all_names" "property-inspector "
expect "a property prefix" "hsts-include-subdomains hsts-max-age hsts-preload" "property-inspector --global hsts-"
expect "the options" "-- --app --computed --global --help" "property-inspector --"
expect "apps, not --global" "a b api linked web" "property-inspector --app "
# fish shows names that begin with a dot once the word does.
expect "apps that begin with a dot" ".hidden" "property-inspector --app ."
expect "after --app=" "--app=api" "property-inspector --app=ap"
expect "report: the options" \
    "-- --all-apps --app --check --color --confirm --confirm-limit --explain --format --help --ignore --output --severity --version --with --without" \
    "property-report --"
expect "report: a property to give, with its =" "hsts-include-subdomains= hsts-max-age= hsts-preload=" \
    "property-report --check --with hsts-"
expect "report: a property to remove" "hsts-include-subdomains hsts-max-age hsts-preload" \
    "property-report --check --without hsts-"
expect "report: rule codes to ignore" "$codes_zn70" "property-report --ignore ZN70"
expect "report: the formats" "$all_formats" "property-report --format "
expect "report: apps" "a b api linked web" "property-report --app "
expect "report: properties" "proxy-read-timeout" "property-report --all-apps proxy-r"
set -e ZUVRA_LIB_ROOT
expect "no library root, no apps" "" "property-report --app "

rm -rf $root
echo "$passed passed, $failed failed"
test $failed -eq 0
