#!/usr/bin/env bash
# "&Gravar" killed with SIGKILL at many moments of the save, on a demo
# installation: after each kill the auxiliary file is the old one or the new
# one byte for byte and decodes with pdvconf-tool; the printer row and the
# fiscal-memory setting of AGENTE are the old or the new ones; and the next
# start opens the installation and reads it.
#
# Each round saves new values. Before the round, a copy of the installation
# saves the same round to the end (the driver repeats its keys from the round
# number), which gives the new version of the file and of the row. The kill
# lands at a point spread over the time the save takes in the installation
# itself (as the last save that ran to its end there took), from the first
# instant of the save to a little past its end.
#   tests/crash/save_kill.sh BUILD_DIR [ROUNDS]
set -euo pipefail
build=$(cd "${1:?pasta de compilação}" && pwd)
rounds=${2:-${PDVCONF_CRASH_ROUNDS:-30}}
driver=$build/tests/crash/crash_save_driver
tool=$build/src/tool/pdvconf-tool
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
inst=$work/inst
cleanup() {
  [[ -n "${victim:-}" ]] && kill -9 "$victim" 2>/dev/null || true
  rm -rf "$work"
}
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
# Runs the driver in an installation's launch folder; its output to a file.
drive() {  # installation folder, output file, driver arguments...
  local folder=$1 out=$2
  shift 2
  (cd "$folder/bin" && exec "$driver" "$@") >"$out" 2>&1
}
same() { cmp -s "$1" "$2"; }

"$build/src/demo/pdvconf-demo" "$inst" >/dev/null
# Round 0 makes the auxiliary file, so every later round has an old one.
drive "$inst" "$work/round0.log" gravar 0 || fail "a primeira gravação falhou: $(cat "$work/round0.log")"
aux=$inst/Arquivo_auxiliar.txt
[[ -f "$aux" ]] || fail "a primeira gravação não fez o arquivo auxiliar"
save_ms=$(sed -n 's/^gravado //p' "$work/round0.log")

declare -A outcomes=()
for ((round = 1; round <= rounds; round++)); do
  # The versions this round may leave.
  cp "$aux" "$work/old.aux"
  row_of "$inst" >"$work/old.row"
  setting_of "$inst" >"$work/old.setting"
  rm -rf "$work/ref"
  cp -a "$inst" "$work/ref"
  drive "$work/ref" "$work/ref.log" gravar "$round" ||
    fail "rodada $round: a gravação de referência falhou: $(cat "$work/ref.log")"
  cp "$work/ref/Arquivo_auxiliar.txt" "$work/new.aux"
  row_of "$work/ref" >"$work/new.row"
  setting_of "$work/ref" >"$work/new.setting"
  same "$work/old.aux" "$work/new.aux" && fail "rodada $round: o arquivo novo é igual ao antigo"
  same "$work/old.row" "$work/new.row" && fail "rodada $round: a linha nova é igual à antiga"

  # The kill: a point of [0, 1.25 x the save's time], in order over the
  # rounds, moved at random within its own slot.
  delay=$(awk -v r="$round" -v n="$rounds" -v ms="$save_ms" -v seed="$RANDOM" \
    'BEGIN { srand(seed); printf "%.4f", (r - 1 + rand()) / n * 1.25 * ms / 1000 }')
  rm -f "$work/pipe"
  mkfifo "$work/pipe"
  (cd "$inst/bin" && exec "$driver" gravar "$round") >"$work/pipe" 2>"$work/victim.err" &
  victim=$!
  exec 3<"$work/pipe"
  started=
  while IFS= read -r line <&3; do
    [[ "$line" == gravando ]] && { started=1; break; }
  done
  [[ -n "$started" ]] || fail "rodada $round: o programa terminou antes de gravar: $(cat "$work/victim.err")"
  sleep "$delay"
  kill -9 "$victim" 2>/dev/null || true
  finished="morto durante a gravação"
  # What it said after the marker: whether the save had returned.
  while IFS= read -r line <&3; do
    if [[ "$line" == gravado* ]]; then
      finished="morto depois da gravação"
      save_ms=${line#gravado }
    fi
  done
  exec 3<&-
  wait "$victim" 2>/dev/null || true
  victim=

  # The auxiliary file: old or new, whole, and readable by the tool.
  if same "$aux" "$work/old.aux"; then
    aux_state=antigo
  elif same "$aux" "$work/new.aux"; then
    aux_state=novo
  else
    echo "--- antigo" >&2; "$tool" auxiliar "$work/old.aux" >&2 || true
    echo "--- novo" >&2; "$tool" auxiliar "$work/new.aux" >&2 || true
    echo "--- depois da morte ($(wc -l <"$aux") linhas)" >&2; "$tool" auxiliar "$aux" >&2 || true
    fail "rodada $round (morto após ${delay}s de ${save_ms}ms): o arquivo auxiliar não é o antigo nem o novo"
  fi
  "$tool" auxiliar "$aux" >"$work/decoded" 2>&1 ||
    fail "rodada $round: pdvconf-tool não lê o arquivo: $(cat "$work/decoded")"

  # The printer row and AGENTE: old or new.
  row_of "$inst" >"$work/row"
  if same "$work/row" "$work/old.row"; then
    row_state=antiga
  elif same "$work/row" "$work/new.row"; then
    row_state=nova
  else
    diff "$work/old.row" "$work/row" >&2 || true
    diff "$work/new.row" "$work/row" >&2 || true
    fail "rodada $round (morto após ${delay}s de ${save_ms}ms): a linha da impressora não é a antiga nem a nova"
  fi
  setting_of "$inst" >"$work/setting"
  # The setting may keep its value from one round to the next: then it is new.
  if same "$work/setting" "$work/new.setting"; then
    setting_state=novo
  elif same "$work/setting" "$work/old.setting"; then
    setting_state=antigo
  else
    fail "rodada $round: LEITURA_MF_AUTO não é o antigo nem o novo: $(cat "$work/setting")"
  fi
  [[ $finished == "morto depois da gravação" && "$aux_state $row_state $setting_state" != "novo nova novo" ]] &&
    fail "rodada $round: a gravação terminou, mas arquivo, linha e AGENTE ficaram $aux_state, $row_state, $setting_state"

  # A second start opens the installation and shows what the file holds.
  drive "$inst" "$work/again.log" carregar ||
    fail "rodada $round: o segundo início falhou: $(cat "$work/again.log")"
  grep -q '^impressoras: 3$' "$work/again.log" ||
    fail "rodada $round: o segundo início não leu as impressoras: $(cat "$work/again.log")"
  expected=$work/$([[ $aux_state == novo ]] && echo new || echo old).aux
  shown=$(sed -n 's/^campos: //p' "$work/again.log")
  serie=$("$tool" auxiliar "$expected" --json | sed -n 's/^ *"numero_configuracao": "\(.*\)",$/\1/p' | head -1)
  [[ -n "$serie" && "$shown" == "$serie|"* ]] ||
    fail "rodada $round: o segundo início mostrou '$shown', o arquivo diz '$serie'"

  key="arquivo $aux_state, linha $row_state, AGENTE $setting_state ($finished)"
  outcomes[$key]=$(( ${outcomes[$key]:-0} + 1 ))
done

leftovers=$(find "$inst" -maxdepth 1 -name '.Arquivo_auxiliar.txt.*.tmp' | wc -l)
echo "save_kill: $rounds gravações mortas com SIGKILL; depois de cada uma, arquivo e linha antigos ou novos:"
for key in "${!outcomes[@]}"; do echo "  ${outcomes[$key]} x $key"; done | sort
echo "  arquivos temporários deixados pelas mortes: $leftovers"
echo "save_kill: ok"
