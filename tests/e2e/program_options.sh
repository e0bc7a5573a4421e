#!/usr/bin/env bash
# --help and --version of the four programs, without any display (the
# program answers them before Qt is started), and pdvconf-demo's options: an
# unknown option is refused rather than taken for the folder, "--" ends them.
#   program_options.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
version=$(cat "$build/version/version.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FALHOU: $*" >&2
  exit 1
}

for program in app/pdvconf tool/pdvconf-tool demo/pdvconf-demo tool/pdvconf-simulador; do
  name=$(basename "$program")
  out=$("$build/src/$program" --version) || fail "$name --version terminou com $?"
  [[ $out == "$name $version" ]] || fail "$name --version: $out"
  out=$("$build/src/$program" --help) || fail "$name --help terminou com $?"
  [[ $out == Uso:\ $name* && $out == *--version* ]] || fail "$name --help: $out"
done

cd "$work"
status=0
"$build/src/demo/pdvconf-demo" --versao 2>"$work/err" >/dev/null || status=$?
[[ $status -eq 2 ]] || fail "pdvconf-demo --versao terminou com $status"
grep -q "opção desconhecida: --versao" "$work/err" || fail "pdvconf-demo --versao: $(cat "$work/err")"
[[ ! -e "$work/--versao" ]] || fail "pdvconf-demo --versao criou a pasta --versao"
"$build/src/demo/pdvconf-demo" -- --pasta >/dev/null || fail "pdvconf-demo -- --pasta terminou com $?"
[[ -f "$work/--pasta/SYS_INFO.INI" ]] || fail "pdvconf-demo -- --pasta não preparou a pasta --pasta"
echo "ok"
