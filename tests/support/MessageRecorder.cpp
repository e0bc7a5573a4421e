/*
 * Each IMessageBox call goes through Record, which appends the kind and a copied text to Messages
 * and then calls OnShow, when set, with that entry. AskYesNo is recorded the same way and returns
 * Answer. Texts copies the texts out in recorded order.
 */
#include "support/MessageRecorder.h"

namespace pdvconf {

void TMessageRecorder::ShowMessage(std::string_view text) {
  Record(mkPlain, text);
}
void TMessageRecorder::ShowWarning(std::string_view text) {
  Record(mkWarning, text);
}
void TMessageRecorder::ShowError(std::string_view text) {
  Record(mkError, text);
}

bool TMessageRecorder::AskYesNo(std::string_view text) {
  Record(mkQuestion, text);
  return Answer;
}

std::vector<std::string> TMessageRecorder::Texts() const {
  std::vector<std::string> texts;
  for (const TRecordedMessage& m : Messages) texts.push_back(m.Text);
  return texts;
}

void TMessageRecorder::Record(TMessageKind kind, std::string_view text) {
  // The entry is stored before OnShow runs, so the callback already finds it as the last element
  // of Messages.
  Messages.push_back({kind, std::string(text)});
  if (OnShow) OnShow(Messages.back());
}

}  // namespace pdvconf
