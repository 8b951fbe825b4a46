#!/bin/bash
# Installs the build into a scratch prefix and checks what lands there; where
# dpkg-deb exists and the build is the static one, builds the Debian package
# and checks its fields and contents.
# Usage: install_test.sh BUILD-DIR CATALOGUE-DOC STATIC(ON/OFF)
set -euo pipefail
build=$1
catalogue_doc=$2
static=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/property-inspector bin/property-report share/man/man1/property-inspector.1 \
  share/man/man1/property-report.1 share/bash-completion/completions/property-inspector \
  share/bash-completion/completions/property-report; do
  [[ -f $prefix/$file ]] || fail "$file not installed"
done
[[ -x $prefix/bin/property-inspector && -x $prefix/bin/property-report ]] || fail "a program is not executable"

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

if ! command -v dpkg-deb >/dev/null; then
  echo "no dpkg-deb here: package not checked"
  exit 0
fi
if [[ $static != ON ]]; then
  echo "package checked on the static build only"
  exit 0
fi
(cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" >/dev/null)
deb=$(find "$scratch/package" -maxdepth 1 -name '*.deb' | head -1)
[[ -n $deb ]] || fail "cpack made no .deb"
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == property-inspector ]] || fail "package name: $(field Package)"
[[ $(field Version) =~ ^[0-9]+\.[0-9]+\.[0-9]+ ]] || fail "version: $(field Version)"
[[ $(field Maintainer) == *"<"*"@"*">" ]] || fail "maintainer: $(field Maintainer)"
[[ $(field Section) == utils ]] || fail "section: $(field Section)"
[[ $(field Architecture) == amd64 ]] || fail "architecture: $(field Architecture)"
[[ -z $(field Depends) ]] || fail "a static binary needs no dependencies, yet: $(field Depends)"
description=$(field Description)
[[ $(wc -l <<<"$description") -ge 3 ]] || fail "no long description: $description"
contents=$(dpkg-deb -c "$deb" | awk '{ print $NF }')
for file in ./usr/bin/property-inspector ./usr/bin/property-report ./usr/share/man/man1/property-inspector.1 \
  ./usr/share/man/man1/property-report.1 ./usr/share/bash-completion/completions/property-inspector \
  ./usr/share/bash-completion/completions/property-report; do
  grep -qxF "$file" <<<"$contents" || fail "the package lacks $file"
done
echo "package $(basename "$deb"): ok"
