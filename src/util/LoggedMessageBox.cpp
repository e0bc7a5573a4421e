#include "util/LoggedMessageBox.h"

#include <string>

#include "util/Cp1252.h"
#include "util/SystemLog.h"

namespace pdvconf {

namespace {
std::string Shown(std::string_view cp1252) {
  return "mensagem: " + Cp1252ToUtf8(std::string(cp1252));
}
}  // namespace

// Logged before the box is shown: a box the program never comes back from
// (a crash, a kill while it waits) is still in the log.
void TLoggedMessageBox::ShowMessage(std::string_view text) {
  LogInfo(Shown(text));
  FShown.ShowMessage(text);
}

void TLoggedMessageBox::ShowWarning(std::string_view text) {
  LogWarning(Shown(text));
  FShown.ShowWarning(text);
}

void TLoggedMessageBox::ShowError(std::string_view text) {
  LogError(Shown(text));
  FShown.ShowError(text);
}

bool TLoggedMessageBox::AskYesNo(std::string_view text) {
  const bool yes = FShown.AskYesNo(text);
  LogInfo("pergunta: " + Cp1252ToUtf8(std::string(text)) + (yes ? " → Sim" : " → Não"));
  return yes;
}

}  // namespace pdvconf
