#!/usr/bin/env bash
# Workstations saving at the same moment on one server database. Each is an
# installation folder of its own (its SYS_INFO.INI names the server, its
# Arquivo_auxiliar.txt is its own) and saves through `pdvconf-tool impressora
# gravar` in a loop, as a technician's script would; the processes run side by
# side. Workstations 1 and 2 share one printer; every third round each asks
# for the configuration number 9000, which only one printer may hold.
#
# After every refused save: the workstation's file is byte for byte the one
# before, and its printer row (when no other workstation shares it) too. After
# the run: no configuration number and no printer twice, every file holds its
# workstation's last successful save, the printer row holds its last writer's
# file, and saves plus refusals make up every round.
#
# Usage: concurrent_saves.sh BUILD [WORKSTATIONS] [ROUNDS]
# Needs PDVCONF_TEST_SERVER=127.0.0.1:ALIAS (exits 77, skipped, without it).
set -uo pipefail
build=$1
stations=${2:-6}
rounds=${3:-10}
tool="$build/src/tool/pdvconf-tool"
demo="$build/src/demo/pdvconf-demo"
server=${PDVCONF_TEST_SERVER:-}

if [[ -z "$server" ]]; then
  echo "PDVCONF_TEST_SERVER não definido: sem servidor Firebird, teste pulado"
  exit 77
fi
if [[ "$server" != 127.0.0.1:* ]]; then
  echo "PDVCONF_TEST_SERVER=$server: este teste só usa um servidor em 127.0.0.1, pulado"
  exit 77
fi
if ! command -v isql-fb >/dev/null; then
  echo "isql-fb ausente: o resultado não pode ser conferido no servidor, teste pulado"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FALHA: $*"
  failures=$((failures + 1))
}

sql() { isql-fb -q -user ROOT -password 581047 "$server" <<<"SET LIST ON; $1"; }

# The rows of this test only: other tests share the server database.
sql "DELETE FROM CUPOM_IMPRESSORAS WHERE SERIE STARTING WITH 'STRESS'; COMMIT;" >/dev/null

"$demo" "$work/modelo" >/dev/null || { echo "pdvconf-demo falhou"; exit 1; }
rm -f "$work/modelo/PDVDEMO.FDB"
alias=$(printf '%-30s' "$server")
sed -i "1s/^\(.\{14\}\).*\r\$/\1${alias}\r/" "$work/modelo/SYS_INFO.INI"

printer_of() { if (($1 <= 2)); then echo STRESS-A; else echo "STRESS-$1"; fi; }
shared() { (($1 <= 2)); }

# One field of `impressora --json`: configuration (file) or row.
field() { sed -n "s/^ *\"$2\": \"\(.*\)\",\?\$/\1/p" <<<"$1" | head -1; }
row_of() {
  local json
  json=$("$tool" impressora --pasta "$1" --json 2>/dev/null) || true
  sed -n '/"impressora"/,$p' <<<"$json" | tr -d ' \n'
}

run_station() {
  local w=$1 folder="$work/estacao$w" i nr port rc before after rowBefore rowAfter err
  local printer
  printer=$(printer_of "$w")
  cp -r "$work/modelo" "$folder"
  for ((i = 1; i <= rounds; i++)); do
    if ((i % 3 == 0)); then nr=9000; else nr=$(printf '9%d%02d' $((i % 2)) "$w"); fi
    port="E$w-$i"
    before=$(md5sum "$folder/Arquivo_auxiliar.txt" 2>/dev/null || echo nenhum)
    shared "$w" || rowBefore=$(row_of "$folder")
    err=$(timeout 60 "$tool" impressora gravar --pasta "$folder" --nr-conf "$nr" --modelo ecfEpson \
      --porta "$port" --serie "$printer" --vias 1 --loja 0001 --ecf 001 --leitura-mf N 2>&1 >/dev/null)
    rc=$?
    if ((rc == 0)); then
      echo "gravou $i $nr $port"
      continue
    fi
    if ((rc != 1)); then
      echo "inesperado $i código $rc: $err"
      continue
    fi
    case "$err" in
      *"já foi usado para outra configuração"*) echo "numero-usado $i" ;;
      *"alterada em outra estação"*) echo "alterada $i" ;;
      *"Outra estação está gravando"*) echo "ocupado $i" ;;
      *) echo "inesperado $i: $err" ;;
    esac
    after=$(md5sum "$folder/Arquivo_auxiliar.txt" 2>/dev/null || echo nenhum)
    [[ "$after" == "$before" ]] || echo "inesperado $i: o arquivo auxiliar mudou numa gravação recusada"
    if ! shared "$w"; then
      rowAfter=$(row_of "$folder")
      [[ "$rowAfter" == "$rowBefore" ]] || echo "inesperado $i: a linha da impressora mudou numa gravação recusada"
    fi
  done
}

start=$SECONDS
for ((w = 1; w <= stations; w++)); do
  run_station "$w" >"$work/resultado$w" &
done
wait
elapsed=$((SECONDS - start))

total_saved=0
total_refused=0
for ((w = 1; w <= stations; w++)); do
  result="$work/resultado$w"
  folder="$work/estacao$w"
  grep '^inesperado' "$result" | while read -r line; do echo "FALHA: estação $w: $line"; done
  grep -q '^inesperado' "$result" && failures=$((failures + 1))
  saved=$(grep -c '^gravou' "$result")
  refused=$(grep -cE '^(numero-usado|alterada|ocupado)' "$result")
  ((saved + refused == rounds)) || fail "estação $w: $saved gravações + $refused recusas != $rounds rodadas"
  total_saved=$((total_saved + saved))
  total_refused=$((total_refused + refused))
  echo "estação $w: $saved gravadas, $(grep -c '^numero-usado' "$result") número usado," \
    "$(grep -c '^alterada' "$result") alterada em outra estação, $(grep -c '^ocupado' "$result") ocupado"

  last=$(grep '^gravou' "$result" | tail -1)
  json=$("$tool" impressora --pasta "$folder" --json 2>&1)
  if [[ -z "$last" ]]; then
    [[ ! -e "$folder/Arquivo_auxiliar.txt" ]] || fail "estação $w: sem gravação, mas com arquivo auxiliar"
    continue
  fi
  read -r _ _ nr port <<<"$last"
  [[ "$(field "$json" porta_impressora)" == "$port" && "$(field "$json" numero_configuracao)" == "$nr" ]] ||
    fail "estação $w: o arquivo não é o da última gravação ($nr $port)"
  rowPort=$(field "$json" PORTA)
  if shared "$w" && [[ "$rowPort" != "E$w-"* ]]; then continue; fi  # the other one wrote last
  [[ "$rowPort" == "$port" && "$(field "$json" SERIE_INT)" == "$nr" ]] ||
    fail "estação $w: a linha da impressora ($(field "$json" SERIE_INT) $rowPort) não é a do arquivo ($nr $port)"
done

duplicates=$(sql "SELECT SERIE_INT, COUNT(*) FROM CUPOM_IMPRESSORAS WHERE SERIE STARTING WITH 'STRESS'
                  GROUP BY SERIE_INT HAVING COUNT(*) > 1;
                  SELECT UPPER(SERIE), LOJA, ECF, COUNT(*) FROM CUPOM_IMPRESSORAS
                  WHERE SERIE STARTING WITH 'STRESS' GROUP BY 1, 2, 3 HAVING COUNT(*) > 1;")
[[ -z "$(tr -d ' \n' <<<"$duplicates")" ]] || fail "linhas repetidas no servidor: $duplicates"
printers=$(sql "SELECT COUNT(*) FROM CUPOM_IMPRESSORAS WHERE SERIE STARTING WITH 'STRESS';" | tr -dc 0-9)
((total_saved == 0 || printers <= stations - 1)) || fail "$printers impressoras para $((stations - 1))"

sql "DELETE FROM CUPOM_IMPRESSORAS WHERE SERIE STARTING WITH 'STRESS'; COMMIT;" >/dev/null
echo "$stations estações x $rounds rodadas em ${elapsed}s: $total_saved gravadas, $total_refused recusadas"
((total_saved > 0)) || fail "nenhuma gravação foi aceita"
if ((failures > 0)); then
  echo "$failures falha(s)"
  exit 1
fi
echo "ok"
