#!/usr/bin/env bash
# "&Gravar" killed with SIGKILL at every step of the save in turn, on a demo
# installation. A step is a call that can leave something on the disk: each
# write, flush, rename and removal of the auxiliary file's rewrite and of the
# database's commit (see KillAtStep.cpp, preloaded into the driver). A first
# save run to its end lists the steps; then, for each step N, the
# installation is put back as it was and the same save is killed as it
# enters step N, so that every step is once the last one taken.
#
# After each kill: the auxiliary file is the old one or the new one byte for
# byte and decodes with pdvconf-tool; the printer row and the fiscal-memory
# setting of AGENTE are each the old or the new ones; the next start opens
# the installation, shows what the file holds and leaves no temporary file
# of the dead save behind. The test fails when a kill did not land: the save
# must die at every step it listed, and run to its end past the last one.
#
#   tests/crash/save_kill.sh BUILD_DIR [--in-place]
# --in-place runs the check against a broken save whose rename is an in-place
# rewrite, line by line: the check must fail then.
set -euo pipefail
build=$(cd "${1:?pasta de compilação}" && pwd)
driver=$build/tests/crash/crash_save_driver
tool=$build/src/tool/pdvconf-tool
preload=$build/tests/crash/libcrash_kill_at_step.so
in_place=
[[ "${2:-}" == --in-place ]] && in_place=1
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
inst=$work/inst
cleanup() { rm -rf "$work"; }
trap cleanup EXIT
# The engine's lock folder, one for the driver and isql-fb alike, whoever runs
# the test (an ordinary user may not use the default one).
export FIREBIRD_LOCK=$work/firebird-lock
mkdir -m 700 "$FIREBIRD_LOCK"
fail() {
  echo "save_kill: $*" >&2
  exit 1
}

# As isql-fb lists them: the printer that the driver saves, and AGENTE's
# setting (each written by a step of its own).
sql() {  # installation folder, statement
  printf '%s\n' "set list on;" "$2" | isql-fb -q -user ROOT -password 581047 "$1/PDVDEMO.FDB"
}
row_of() {  # installation folder
  sql "$1" "select * from cupom_impressoras where serie='BE050975610000012345' and loja='0001' and ecf='001';"
}
setting_of() {  # installation folder
  sql "$1" "select leitura_mf_auto from agente;"
}
# Runs the driver in an installation's launch folder, with the preload and
# the environment given before the folder; its status is the driver's.
drive() {  # installation folder, output file, driver arguments...
  local folder=$1 out=$2
  shift 2
  (cd "$folder/bin" && exec "$driver" "$@") >"$out" 2>&1
}
drive_steps() {  # installation folder, output file, driver arguments... (environment: PDVCONF_CRASH_*)
  local folder=$1 out=$2
  shift 2
  (cd "$folder/bin" && LD_PRELOAD=$preload exec "$driver" "$@") >"$out" 2>&1
}
same() { cmp -s "$1" "$2"; }
restore() {  # the installation as it was before the save
  rm -rf "$inst"
  cp -a "$work/old" "$inst"
}

"$build/src/demo/pdvconf-demo" "$inst" >/dev/null
# A first save makes the auxiliary file, so that the killed save has an old one.
drive "$inst" "$work/round0.log" gravar 0 || fail "a primeira gravação falhou: $(cat "$work/round0.log")"
aux=$inst/Arquivo_auxiliar.txt
[[ -f "$aux" ]] || fail "a primeira gravação não fez o arquivo auxiliar"
cp -a "$inst" "$work/old"
cp "$aux" "$work/old.aux"
row_of "$inst" >"$work/old.row"
setting_of "$inst" >"$work/old.setting"

# The save run to its end lists its steps and gives the new versions.
export PDVCONF_CRASH_STEPS=$work/steps
[[ -n "$in_place" ]] && export PDVCONF_CRASH_IN_PLACE=1
drive_steps "$inst" "$work/new.log" gravar 1 || fail "a gravação de referência falhou: $(cat "$work/new.log")"
unset PDVCONF_CRASH_STEPS
cp "$aux" "$work/new.aux"
row_of "$inst" >"$work/new.row"
setting_of "$inst" >"$work/new.setting"
same "$work/old.aux" "$work/new.aux" && fail "o arquivo novo é igual ao antigo"
same "$work/old.row" "$work/new.row" && fail "a linha nova é igual à antiga"
steps=$(wc -l <"$work/steps")
# The steps that matter must be among those listed, or the preload saw
# nothing of the save.
grep -q ' rename .*/Arquivo_auxiliar.txt$' "$work/steps" || [[ -n "$in_place" ]] ||
  fail "nenhum passo renomeia o arquivo auxiliar: $(cat "$work/steps")"
grep -q ' fsync .*/\.Arquivo_auxiliar\.txt\..*\.tmp$' "$work/steps" || [[ -n "$in_place" ]] ||
  fail "nenhum passo grava o arquivo temporário no disco"
grep -qi ' pwrite .*\.fdb$' "$work/steps" || fail "nenhum passo grava o banco de dados"

declare -A outcomes=()
for ((step = 1; step <= steps + 1; step++)); do
  restore
  status=0
  PDVCONF_CRASH_KILL_AT=$step drive_steps "$inst" "$work/victim.log" gravar 1 || status=$?
  what=$(sed -n "${step}p" "$work/steps" | cut -d' ' -f2-)
  if ((step <= steps)); then
    [[ $status -eq 137 ]] ||
      fail "passo $step ($what): a gravação não morreu nele (saída $status): $(cat "$work/victim.log")"
    grep -q '^gravado' "$work/victim.log" && fail "passo $step ($what): morreu depois de gravar"
  else
    [[ $status -eq 0 ]] && grep -q '^gravado' "$work/victim.log" ||
      fail "depois do último passo, a gravação não terminou (saída $status): $(cat "$work/victim.log")"
  fi

  # The auxiliary file: old or new, whole, and readable by the tool.
  if same "$aux" "$work/old.aux"; then
    aux_state=antigo
  elif same "$aux" "$work/new.aux"; then
    aux_state=novo
  else
    echo "--- depois da morte ($(wc -l <"$aux") linhas de $(wc -l <"$work/new.aux"))" >&2
    "$tool" auxiliar "$aux" >&2 || true
    fail "passo $step ($what): o arquivo auxiliar não é o antigo nem o novo"
  fi
  "$tool" auxiliar "$aux" >"$work/decoded" 2>&1 ||
    fail "passo $step: pdvconf-tool não lê o arquivo: $(cat "$work/decoded")"

  # The printer row and AGENTE: each old or new.
  row_of "$inst" >"$work/row"
  if same "$work/row" "$work/old.row"; then
    row_state=antiga
  elif same "$work/row" "$work/new.row"; then
    row_state=nova
  else
    diff "$work/old.row" "$work/row" >&2 || true
    fail "passo $step ($what): a linha da impressora não é a antiga nem a nova"
  fi
  setting_of "$inst" >"$work/setting"
  if same "$work/setting" "$work/new.setting"; then
    setting_state=novo
  elif same "$work/setting" "$work/old.setting"; then
    setting_state=antigo
  else
    fail "passo $step: LEITURA_MF_AUTO não é o antigo nem o novo: $(cat "$work/setting")"
  fi

  # The next start opens the installation, shows what the file holds, and
  # removes what the dead save left of its temporary file.
  drive "$inst" "$work/again.log" carregar || fail "passo $step: o início seguinte falhou: $(cat "$work/again.log")"
  grep -q '^impressoras: 3$' "$work/again.log" ||
    fail "passo $step: o início seguinte não leu as impressoras: $(cat "$work/again.log")"
  expected=$work/$([[ $aux_state == novo ]] && echo new || echo old).aux
  shown=$(sed -n 's/^campos: //p' "$work/again.log")
  serie=$("$tool" auxiliar "$expected" --json | sed -n 's/^ *"numero_configuracao": "\(.*\)",$/\1/p' | head -1)
  [[ -n "$serie" && "$shown" == "$serie|"* ]] ||
    fail "passo $step: o início seguinte mostrou '$shown', o arquivo diz '$serie'"
  leftovers=$(find "$inst" -maxdepth 1 -name '.Arquivo_auxiliar.txt.*.tmp')
  [[ -z "$leftovers" ]] || fail "passo $step ($what): o início seguinte deixou $leftovers"

  key="arquivo $aux_state, linha $row_state, AGENTE $setting_state"
  outcomes[$key]=$(( ${outcomes[$key]:-0} + 1 ))
done

echo "save_kill: a gravação morta com SIGKILL em cada um dos seus $steps passos, e depois do último:"
for key in "${!outcomes[@]}"; do echo "  ${outcomes[$key]} x $key"; done | sort
echo "  passos: $(cut -d' ' -f2 "$work/steps" | sort | uniq -c | awk '{printf "%s %s, ", $1, $2}' | sed 's/, $//')"
echo "save_kill: ok"
