#!/usr/bin/env bash
# A save and a close on a full disk: a copy of a demo installation on a small
# tmpfs, filled up. Both show the failure, naming the auxiliary file; the old
# auxiliary file, the printer row and AGENTE stay as they were, and no
# temporary file is left. Once space is freed, the installation starts and
# saves again. Mounting needs root: without it (or when the mount is refused)
# the test is skipped with exit code 77.
#   tests/crash/full_disk.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?pasta de compilação}" && pwd)
driver=$build/tests/crash/crash_save_driver
export QT_QPA_PLATFORM=offscreen

skip() {
  echo "full_disk: ignorado: $*"
  exit 77
}
[[ $(id -u) -eq 0 ]] || skip "montar um tmpfs pede root"
# In a mount namespace of its own the tmpfs goes away with the script,
# however it ends; where namespaces are refused, it is unmounted on exit.
if [[ -z "${PDVCONF_FULL_DISK_NS:-}" ]] && unshare --mount --propagation private true 2>/dev/null; then
  PDVCONF_FULL_DISK_NS=1 exec unshare --mount --propagation private bash "$0" "$@"
fi

work=$(mktemp -d)
full=$work/full
cleanup() {
  mountpoint -q "$full" && umount "$full" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# The engine's lock folder, one for the driver and isql-fb alike, whoever runs
# the test (an ordinary user may not use the default one).
export FIREBIRD_LOCK=$work/firebird-lock
mkdir -m 700 "$FIREBIRD_LOCK"
fail() {
  echo "full_disk: $*" >&2
  exit 1
}
row_of() {  # installation folder
  printf '%s\n' "set list on;" "select * from cupom_impressoras order by serie_int;" \
    "select leitura_mf_auto from agente;" |
    isql-fb -q -user ROOT -password 581047 "$1/PDVDEMO.FDB"
}
drive() {  # installation folder, output file, driver arguments...
  local folder=$1 out=$2
  shift 2
  (cd "$folder/bin" && exec "$driver" "$@") >"$out" 2>&1
}

"$build/src/demo/pdvconf-demo" "$work/demo" >/dev/null
drive "$work/demo" "$work/first.log" gravar 0 || fail "a primeira gravação falhou: $(cat "$work/first.log")"

mkdir "$full"
size_kb=$(( $(du -sk "$work/demo" | cut -f1) + 4096 ))
mount -t tmpfs -o "size=${size_kb}k" tmpfs "$full" 2>/dev/null || skip "a montagem de um tmpfs foi recusada"
inst=$full/inst
cp -a "$work/demo" "$inst"
cp "$inst/Arquivo_auxiliar.txt" "$work/old.aux"
row_of "$inst" >"$work/old.row"
entries_before=$(ls -A "$inst" | sort)

dd if=/dev/zero of="$full/filler" bs=64k 2>/dev/null || true
[[ $(df --output=avail -k "$full" | tail -1 | tr -d ' ') -eq 0 ]] || fail "o tmpfs não ficou cheio"

# Save round 1 and close: both must fail on the full disk.
status=0
drive "$inst" "$work/full.log" fechar 1 || status=$?
echo "full_disk: o que o programa mostrou com o disco cheio:"
sed 's/^/  /' "$work/full.log"
[[ $status -eq 3 ]] || fail "esperado o código 3 (erro mostrado), veio $status"
# A message may run over several lines: the save's says first that nothing was saved.
errors=$(grep -c 'Arquivo_auxiliar.txt.*No space left on device' "$work/full.log" || true)
[[ $errors -eq 2 ]] || fail "esperados dois erros de disco cheio nomeando o arquivo (gravar e fechar), vieram $errors"
grep -q '^mensagem erro: Nada foi gravado.$' "$work/full.log" || fail "o erro ao gravar não disse que nada foi gravado"
grep -q '^mensagem mensagem: URGENTE' "$work/full.log" && fail "a gravação se disse concluída com o disco cheio"
grep -q '^fechada$' "$work/full.log" || fail "a janela não fechou depois do erro ao fechar"

cmp -s "$inst/Arquivo_auxiliar.txt" "$work/old.aux" || fail "o arquivo auxiliar mudou"
[[ "$(ls -A "$inst" | sort)" == "$entries_before" ]] || fail "ficaram arquivos novos: $(ls -A "$inst")"
row_of "$inst" >"$work/after.row"
diff "$work/old.row" "$work/after.row" >&2 || fail "as linhas do banco mudaram"

# Space again: the installation starts, reads the old configuration and saves.
rm "$full/filler"
drive "$inst" "$work/again.log" gravar 2 || fail "com espaço, a gravação falhou: $(cat "$work/again.log")"
grep -q '^mensagem mensagem: URGENTE' "$work/again.log" || fail "com espaço, a gravação não terminou"
echo "full_disk: ok"
