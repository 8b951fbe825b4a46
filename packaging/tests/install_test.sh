#!/bin/bash
# Installs the build into a scratch prefix and checks what lands there.
# Usage: install_test.sh BUILD-DIR CATALOGUE-DOC
set -euo pipefail
build=$1
catalogue_doc=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/property-inspector bin/property-report share/man/man1/property-inspector.1 \
  share/man/man1/property-report.1 share/bash-completion/completions/property-inspector \
  share/bash-completion/completions/property-report share/zsh/vendor-completions/_property-inspector \
  share/fish/vendor_completions.d/property-inspector.fish share/fish/vendor_completions.d/property-report.fish; do
  [[ -f $prefix/$file ]] || fail "$file not installed"
done
[[ -x $prefix/bin/property-inspector && -x $prefix/bin/property-report ]] || fail "a program is not executable"
example=$(find "$prefix/share/doc" -path '*/examples/set-nginx-property' | head -n 1)
[[ -n $example ]] || fail "the example set command is not installed with the documentation"
for file in property-check.service property-check.timer property-check.rules.yml property-check.rules.test.yml; do
  [[ -n $(find "$prefix/share/doc" -path "*/examples/prometheus/$file") ]] || fail "the example $file is not installed"
done
for schema in report check check-change; do
  [[ -f $prefix/share/property-report/$schema.schema.json ]] || fail "the schema $schema is not installed"
done

mkdir -p "$scratch/root/config/nginx/--global"
printf 'stored' >"$scratch/root/config/nginx/--global/hsts"
[[ $(ZUVRA_LIB_ROOT=$scratch/root "$prefix/bin/property-inspector" --global hsts) == stored ]] ||
  fail "the installed program does not read the store"
[[ $(ZUVRA_LIB_ROOT=$scratch/root "$prefix/bin/property-report" --format shell hsts) == "NGINX_HSTS='stored'" ]] ||
  fail "the installed report does not read the store"

for command in property-inspector property-report; do
  page=$prefix/share/man/man1/$command.1
  while read -r name; do
    grep -qxF ".B ${name//-/\\-}" "$page" || fail "the manual page of $command lacks $name"
    grep -qw -- "$name" "$prefix/share/bash-completion/completions/$command" ||
      fail "the completion of $command lacks $name"
  done < <("$catalogue_doc" names)
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS PROPERTIES ENVIRONMENT FILES "EXIT STATUS" EXAMPLES; do
    grep -qx "\.SH \"\{0,1\}$section\"\{0,1\}" "$page" || fail "the manual page of $command lacks $section"
  done
  if command -v man >/dev/null; then
    rendered=$(MANPAGER=cat MANWIDTH=80 man -l "$page" 2>&1)
    grep -q "proxy-read-timeout" <<<"$rendered" || fail "man -l does not render $page: $rendered"
  fi
done
echo "installed files: ok"
