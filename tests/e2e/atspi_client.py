#!/usr/bin/python3
"""A client of the accessibility bus (AT-SPI), as a screen reader or an
automation tool reaches pdvconf: it lists the controls of every window of the
process, shown or hidden, and invokes their actions.

  atspi_client.py PID attack               every action of the login's hidden
                                           BitBtn2 and of the hidden main
                                           window, new texts in its edits
  atspi_client.py PID press WINDOW NAME    presses the button named NAME of
                                           the window titled WINDOW

Each mode first proves that it sees the program: the login dialog with its
code field and its three buttons and the main window with "Checar Balança",
or the button it is asked to press. It ends with 0 once it has done as asked,
with 2 when it cannot see what it must see. What the actions brought about is
for the caller to check."""

import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# get_action_name is the one call of Debian 12's binding for an action's name.
warnings.filterwarnings("ignore", category=DeprecationWarning)

LOGIN_TITLE = "Verifica Nome e Senha do Usuário"
MAIN_TITLE = "Dados da Impressora Fiscal"
MAX_NODES = 5000


def fail(text):
    print(f"atspi: {text}", file=sys.stderr)
    sys.exit(2)


def application(pid, seconds=20):
    """The program's root on the bus, once it has registered there."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except GLib.Error:
                pass
        time.sleep(0.2)
    fail(f"o processo {pid} não apareceu no barramento de acessibilidade")


def nodes(root):
    """Every node under root, root included, depth first, bounded."""
    stack, seen = [root], 0
    while stack and seen < MAX_NODES:
        node = stack.pop()
        seen += 1
        yield node
        try:
            count = node.get_child_count()
        except GLib.Error:
            continue
        for i in reversed(range(count)):
            child = node.get_child_at_index(i)
            if child is not None:
                stack.append(child)


def role(node):
    return node.get_role()


def window(app, title):
    for i in range(app.get_child_count()):
        child = app.get_child_at_index(i)
        if child is not None and child.get_name() == title:
            return child
    return None


def wait_window(app, title, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = window(app, title)
        if found is not None:
            return found
        time.sleep(0.2)
    fail(f"a janela '{title}' não está no barramento")


def has(node, interface):
    try:
        return interface in node.get_interfaces()
    except GLib.Error:
        return False


def action_names(node):
    if not has(node, "Action"):
        return []
    return [Atspi.Action.get_action_name(node, i) for i in range(Atspi.Action.get_n_actions(node))]


def invoke_all(node, counts):
    """Every action the node offers, and its first action even when it offers
    none: a disabled control may still answer a call by index."""
    if not has(node, "Action"):
        return
    for i in range(max(1, len(action_names(node)))):
        try:
            Atspi.Action.do_action(node, i)
            counts["aceitas"] += 1
        except GLib.Error:  # refused, or no answer in time
            counts["recusadas"] += 1


def attack(app):
    login = wait_window(app, LOGIN_TITLE)
    main = wait_window(app, MAIN_TITLE)
    login_nodes = list(nodes(login))
    # What a client must see for the attack to mean anything.
    code_fields = [n for n in login_nodes if role(n) == Atspi.Role.PASSWORD_TEXT]
    buttons = [n for n in login_nodes if role(n) == Atspi.Role.PUSH_BUTTON]
    names = sorted(b.get_name() for b in buttons)
    if len(code_fields) != 1 or names != ["", "Entrar", "Sair"]:
        fail(f"o login no barramento: {len(code_fields)} campo(s) de senha, botões {names}")
    if "Press" not in action_names(next(b for b in buttons if b.get_name() == "Sair")):
        fail("o botão Sair do login não oferece 'Press'")
    hidden = next(b for b in buttons if b.get_name() == "")
    main_nodes = list(nodes(main))
    if not any(n.get_name() == "Checar Balança" and role(n) == Atspi.Role.PUSH_BUTTON for n in main_nodes):
        fail("o botão Checar Balança da janela principal não está no barramento")

    counts = {"aceitas": 0, "recusadas": 0, "textos": 0}
    invoke_all(hidden, counts)
    for node in main_nodes:
        invoke_all(node, counts)
        if has(node, "EditableText"):
            try:
                counts["textos"] += bool(Atspi.EditableText.set_text_contents(node, "9999"))
            except GLib.Error:
                pass
    print(f"atspi: {len(login_nodes)} nós no login, {len(main_nodes)} na janela principal; ações "
          f"{counts['aceitas']} aceitas, {counts['recusadas']} recusadas; {counts['textos']} textos escritos")


def press(app, title, name):
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        for node in nodes(wait_window(app, title)):
            if role(node) == Atspi.Role.PUSH_BUTTON and node.get_name() == name and "Press" in action_names(node):
                try:
                    Atspi.Action.do_action(node, action_names(node).index("Press"))
                except GLib.Error:
                    pass  # a press that ends the program, or opens a modal window, answers late or never
                print(f"atspi: '{name}' pressionado")
                return
        time.sleep(0.2)
    fail(f"nenhum botão '{name}' que se possa pressionar em '{title}'")


def main():
    if len(sys.argv) < 3:
        fail(__doc__)
    # A call that opens a modal window answers only when it closes: give up
    # waiting after a while, the caller checks what happened.
    Atspi.set_timeout(3000, 20000)
    app = application(int(sys.argv[1]))
    if sys.argv[2] == "attack":
        attack(app)
    elif sys.argv[2] == "press" and len(sys.argv) == 5:
        press(app, sys.argv[3], sys.argv[4])
    else:
        fail(__doc__)


if __name__ == "__main__":
    main()
