#!/usr/bin/env bash
# The build's version (cmake/Version.cmake) on real repositories: after a tag,
# in a clone without tags, outside git, and overridden; and its files are
# rewritten only when the version changes, so that an unchanged build
# recompiles nothing.
#   version_rule.sh SOURCE_DIR
set -euo pipefail
script=$(cd "$1" && pwd)/cmake/Version.cmake
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FALHOU: $*" >&2
  exit 1
}
version() { # SOURCE OUTPUT [OVERRIDE]
  cmake -DSOURCE_DIR="$1" -DOUTPUT_DIR="$2" -DPROJECT_VERSION=0.1.0 -DPDVCONF_VERSION_OVERRIDE="${3:-}" -P "$script"
  cat "$2/version.txt"
}
commit() { git -C "$work/repo" -c user.name=t -c user.email=t@t.invalid commit -q --allow-empty -m "$1"; }

git init -q "$work/repo"
commit um
commit dois
hash=$(git -C "$work/repo" rev-parse --short=7 HEAD)
[[ $(version "$work/repo" "$work/out") == "0.1.0+2.g$hash" ]] || fail "sem tag: $(cat "$work/out/version.txt")"
grep -q "\"0.1.0+2.g$hash\"" "$work/out/Version.cpp" || fail "Version.cpp: $(cat "$work/out/Version.cpp")"
zcat "$work/out/changelog.gz" | head -1 | grep -qx "pdvconf (0.1.0+2.g$hash) unstable; urgency=medium" ||
  fail "changelog: $(zcat "$work/out/changelog.gz")"

before=$(stat -c %Y.%y "$work/out/Version.cpp" "$work/out/changelog.gz")
sleep 1.1
version "$work/repo" "$work/out" >/dev/null
[[ $(stat -c %Y.%y "$work/out/Version.cpp" "$work/out/changelog.gz") == "$before" ]] ||
  fail "a mesma versão reescreveu os arquivos"

git -C "$work/repo" tag v0.2.0 HEAD~1
git -C "$work/repo" tag unrelated HEAD
commit tres
hash=$(git -C "$work/repo" rev-parse --short=7 HEAD)
[[ $(version "$work/repo" "$work/out") == "0.2.0+2.g$hash" ]] || fail "com tag: $(cat "$work/out/version.txt")"
dpkg --compare-versions "0.2.0+2.g$hash" gt "0.2.0+1.gfffffff" || fail "ordem das versões"

[[ $(version "$work/repo" "$work/out" 9.9.9) == 9.9.9 ]] || fail "override: $(cat "$work/out/version.txt")"

mkdir "$work/tree"
[[ $(version "$work/tree" "$work/out2") == 0.1.0 ]] || fail "fora do git: $(cat "$work/out2/version.txt")"
echo ok
