#!/usr/bin/env bash
# End to end, as a supervisor uses the program: on a fresh demo installation,
# under a real X server, start pdvconf from the launch folder, type the access
# code of the moment, change this workstation's port, save with Alt+G, accept
# the message, close with Alt+S; then check the exit code, the auxiliary file
# (decoded by the support tool) and the printer row. A second round starts the
# program again on a printer without type and national code: Alt+S is refused
# with a warning, Enter in the printer list opens the R01 dialog, the two
# fields and the grand total are typed, the dialog and then the window close.
# A round through the accessibility bus (AT-SPI), as a screen reader or an
# automation tool reaches the program, checks that nothing there gets past
# the login: neither the login's hidden button nor the hidden main window.
#   tests/e2e/main_window_round.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?pasta de compilação}" && pwd)
work=$(mktemp -d)
log="$work/pdvconf.log"
cleanup() {
  # A program left behind by a failed run is ended for sure before its
  # folder goes away.
  if [[ -n "${app:-}" ]]; then
    kill "$app" 2>/dev/null || true
    for _ in $(seq 30); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$app" 2>/dev/null || true
  fi
  [[ -n "${a11y_launcher:-}" ]] && kill "$a11y_launcher" 2>/dev/null || true
  [[ -n "${session_bus:-}" ]] && kill "$session_bus" 2>/dev/null || true
  [[ -n "${xvfb:-}" ]] && kill "$xvfb" 2>/dev/null || true
  [[ -n "${simulator:-}" ]] && kill "$simulator" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# On failure, the screen as it was goes to e2e-failure.png in the current folder.
fail() {
  echo "e2e: $*" >&2
  [[ -f "$log" ]] && cat "$log" >&2
  if [[ -n "${xvfb:-}" ]] && ! kill -0 "$xvfb" 2>/dev/null; then
    echo "e2e: o Xvfb terminou; o que ele disse:" >&2
    cat "$work/xvfb.log" >&2
  fi
  [[ -n "${DISPLAY:-}" ]] && import -window root "$PWD/e2e-failure.png" 2>/dev/null &&
    echo "e2e: tela em $PWD/e2e-failure.png" >&2
  exit 1
}

"$build/src/demo/pdvconf-demo" "$work/demo" >/dev/null
# Xvfb picks a free display and writes its number once it accepts clients.
# Without -noreset it resets when its last client leaves, as each round's
# program does, and a program started during the reset finds no display.
Xvfb -displayfd 3 -noreset -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || fail "o Xvfb não iniciou"
export DISPLAY=:$(tr -d '[:space:]' <"$work/display")

wait_window() {  # title, seconds
  for _ in $(seq $(( $2 * 10 ))); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    kill -0 "$app" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
# The captions are the windows' own, with nothing added to them.
exact_title() {
  local title
  title=$(xdotool getwindowname "$1" 2>/dev/null || true)
  [[ "$title" == "$2" ]] || fail "o título é \"$title\" em vez de \"$2\""
}
# Without a window manager nothing activates a window; give it the input focus.
focus() {
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
  sleep 0.3
}
keys() { xdotool key --clearmodifiers --delay 40 "$@"; sleep 0.3; }
type_text() { xdotool type --clearmodifiers --delay 30 "$1"; sleep 0.2; }

# Starts the program from the launch folder; $login is then the login dialog.
start() {
  (cd "$work/demo/bin" && exec "$build/src/app/pdvconf") >"$log" 2>&1 &
  app=$!
  login=$(wait_window "Verifica Nome e Senha" 20) || fail "o diálogo de login não apareceu ($1)"
  exact_title "$login" "Verifica Nome e Senha do Usuário"
}
# Starts the program and logs in with the code of the moment; $main is then
# the main window, with the keyboard.
start_and_log_in() {
  start "$1"
  focus "$login"
  # The code changes every ten minutes: a second try covers a change between
  # reading the code and pressing Return.
  for attempt in 1 2; do
    keys ctrl+a
    type_text "$("$build/src/tool/pdvconf-tool" codigo-acesso)"
    keys Return
    main=$(wait_window "Dados da Impressora Fiscal" 10) && break
    [[ $attempt -eq 2 ]] && fail "a janela principal não apareceu ($1)"
    focus "$login"
  done
  exact_title "$main" "Dados da Impressora Fiscal"
  focus "$main"
}
# Waits for the program to end with the exit code $1.
expect_exit() {
  for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app" 2>/dev/null && fail "o programa não terminou ($2)"
  wait "$app" && code=0 || code=$?
  app=
  [[ $code -eq $1 ]] || fail "código de saída $code ($2)"
}
sql() { printf "%s\n" "$1" | isql-fb -q -user ROOT -password 581047 "$work/demo/PDVDEMO.FDB"; }

start_and_log_in "gravação"
# The first field is the configuration number; the demo's printer 0001.
keys ctrl+a; type_text "0001"
keys Tab Tab; keys ctrl+a; type_text "COM5"
keys Tab; keys ctrl+a; type_text "BE050975610000012345"
keys Tab; keys ctrl+a; type_text "2"
keys Tab; keys ctrl+a; type_text "0001"
keys Tab; keys ctrl+a; type_text "001"
keys alt+g
sleep 1
keys Return   # "URGENTE: ..."
focus "$main"
keys alt+s
expect_exit 0 "Alt+S depois de gravar"

aux=$("$build/src/tool/pdvconf-tool" auxiliar "$work/demo/Arquivo_auxiliar.txt")
echo "$aux" | grep -q "COM5" || fail "o arquivo auxiliar não tem a porta nova: $aux"
row=$(printf "set list on;\nselect porta from cupom_impressoras where serie_int='0001';\n" |
  isql-fb -q -user ROOT -password 581047 "$work/demo/PDVDEMO.FDB")
echo "$row" | grep -q "COM5" || fail "a linha da impressora não tem a porta nova: $row"
# A second start finds what the first one saved; SIGTERM (a session that
# ends) ends the program at once, with the database attached.
start_and_log_in "segunda vez"
kill -TERM "$app"
expect_exit 143 "SIGTERM"
echo "e2e: login, gravação e fechamento da janela principal: ok"

sql "update cupom_impressoras set tipo='', cod_nacional='' where serie_int='0002'; commit;"
start_and_log_in "diálogo R01"
keys alt+s    # refused: the printer 0002 has no type
sleep 0.5
keys Return   # the warning; the printer list stays on 0002
kill -0 "$app" 2>/dev/null || fail "a janela fechou com uma impressora sem tipo"
focus "$main"
# Into the printer list below its rows, which keeps its current row.
xdotool mousemove --window "$main" 700 200 click 1
sleep 0.3
keys Return
r01=$(wait_window "Parametros Impressora para registro R01" 10) || fail "Enter na lista não abriu o diálogo R01"
exact_title "$r01" "Parametros Impressora para registro R01"
focus "$r01"
type_text "111102"; keys Return       # national code, on to the type
type_text "ECF-IF"
keys Return Return Return Return Return Return   # through the five read-only edits to the grand total
type_text "4321,00"
keys Return Return                    # on to "&OK", which closes
sleep 0.5
xdotool search --onlyvisible --name "Parametros Impressora para registro R01" >/dev/null 2>&1 &&
  fail "o diálogo R01 não fechou"
focus "$main"
keys alt+s
expect_exit 0 "Alt+S depois do diálogo R01"
row=$(sql "set list on; select tipo, cod_nacional from cupom_impressoras where serie_int='0002';")
echo "$row" | grep -q "ECF-IF" && echo "$row" | grep -q "111102" || fail "a impressora 0002 não tem tipo e código: $row"
gt=$("$build/src/tool/pdvconf-tool" gt DR0911BR000000098765 --pasta "$work/demo")
[[ "$gt" == "4321,00" ]] || fail "o Totalizador Geral lido é '$gt'"
echo "e2e: diálogo R01 pela lista de impressoras e fechamento: ok"

# The scale test window on a simulated scale: the port typed into the panel's
# list (stored at every keystroke), "Checar Balança", one reading, "&Sair".
"$build/src/tool/pdvconf-simulador" --modelo Toledo --peso 1.235 >"$work/scale" 2>&1 &
simulator=$!
for _ in $(seq 50); do grep -q /dev/pts "$work/scale" && break; sleep 0.1; done
scale_port=$(grep -o '/dev/pts/[0-9]*' "$work/scale" | head -1)
[[ -n "$scale_port" ]] || fail "o simulador de balança não abriu um pseudo-terminal"
start_and_log_in "janela da balança"
xdotool mousemove --window "$main" 640 20 click 1   # the third page
sleep 0.3
xdotool mousemove --window "$main" 800 101 click 1  # the port list's text
keys ctrl+a
type_text "$scale_port"
xdotool mousemove --window "$main" 830 335 click 1  # "Checar Balança"
scale_window=$(wait_window "Checar Balança" 10) || fail "a janela da balança não abriu"
exact_title "$scale_window" "Checar Balança"
xdotool mousemove --window "$scale_window" 64 453 click 1  # "Fazer Leitura", which takes no focus
sleep 1
windows=$(xdotool search --onlyvisible --name "." 2>/dev/null | wc -l)
[[ $windows -eq 2 ]] || fail "uma mensagem apareceu na leitura da balança"
focus "$scale_window"
keys alt+s
sleep 0.5
xdotool search --onlyvisible --name "Checar Balança" >/dev/null 2>&1 && fail "a janela da balança não fechou"
focus "$main"
keys alt+s
expect_exit 0 "Alt+S depois da janela da balança"
stored=$(sql "set list on; select valor from parametros_div2 where ordem='1.06';")
echo "$stored" | grep -q "$scale_port" || fail "a porta da balança não foi guardada: $stored"
echo "e2e: janela da balança numa balança simulada, uma leitura e fechamento: ok"

# Through the accessibility bus: a session bus and the accessibility bus of
# this run only, and the program told to speak on it.
dbus-daemon --session --nofork --print-address=4 4>"$work/session-bus" 2>/dev/null &
session_bus=$!
for _ in $(seq 50); do [[ -s "$work/session-bus" ]] && break; sleep 0.1; done
[[ -s "$work/session-bus" ]] || fail "o barramento de sessão não iniciou"
export DBUS_SESSION_BUS_ADDRESS=$(head -1 "$work/session-bus")
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
a11y_launcher=$!
for _ in $(seq 50); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
  sleep 0.1
done
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
atspi() { timeout 90 /usr/bin/python3 "$(dirname "$0")/atspi_client.py" "$app" "$@"; }
visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l; }
state() {
  md5sum "$work/demo/Arquivo_auxiliar.txt"
  sql "set list on; select ordem, valor from parametros_div2 order by ordem; select * from cupom_impressoras order by serie_int;"
}

# Every action of the login's hidden button and of the hidden main window,
# new texts in its edits: the client must see both windows and their
# controls, or it fails; then the login must still be all there is.
start "barramento de acessibilidade"
before=$(state)
atspi attack || fail "o cliente de acessibilidade não chegou aos controles do programa"
sleep 1
kill -0 "$app" 2>/dev/null || fail "o programa terminou com as ações do barramento"
[[ $(visible "Verifica Nome e Senha") -eq 1 ]] || fail "o login não está mais à espera"
[[ $(visible "Dados da Impressora Fiscal") -eq 0 ]] || fail "a janela principal abriu sem código"
[[ $(visible "Checar Balança") -eq 0 ]] || fail "a janela da balança abriu antes do login"
[[ $(visible ".") -eq 1 ]] || fail "outra janela apareceu com as ações do barramento"
[[ "$(state)" == "$before" ]] || fail "as ações do barramento antes do login mudaram o arquivo auxiliar ou o banco"
# The same client reaches this very login: "Sair" pressed through the bus ends it.
atspi press "Verifica Nome e Senha do Usuário" Sair || fail "o cliente de acessibilidade não pressionou Sair"
expect_exit 0 "Sair pelo barramento de acessibilidade"

# Once access is granted, the press that did nothing before opens the scale
# window (on the simulated scale, still there); it closes with Alt+S, and so
# does the main window.
start_and_log_in "barramento depois do login"
atspi press "Dados da Impressora Fiscal" "Checar Balança" &
press=$!
scale_window=$(wait_window "Checar Balança" 10) || fail "Checar Balança pelo barramento não abriu a janela da balança depois do login"
focus "$scale_window"
keys alt+s
wait "$press" || fail "o cliente de acessibilidade não pressionou Checar Balança"
focus "$main"
keys alt+s
expect_exit 0 "Alt+S depois da balança aberta pelo barramento"
echo "e2e: nada passa do login pelo barramento de acessibilidade; depois dele, o barramento alcança a janela: ok"
kill "$simulator" 2>/dev/null || true
