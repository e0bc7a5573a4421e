// The system log's lines: one line per record whatever the text holds, and
// the message boxes each leaving theirs before they are shown.

#include <gtest/gtest.h>

#include "support/MessageRecorder.h"
#include "util/Cp1252.h"
#include "util/LoggedMessageBox.h"
#include "util/SystemLog.h"

using namespace pdvconf;

TEST(SystemLog, ALineNeverBreaksNorCarriesControlCharacters) {
  struct TCase {
    std::string Text;
    std::string Line;
  };
  const TCase cases[] = {
      {"plain", "plain"},
      {"Nada foi gravado.\r\nlock conflict on no wait transaction",
       "Nada foi gravado. | lock conflict on no wait transaction"},
      {"a\n\n\nb\r\n", "a | b"},
      {"\r\nleading", "leading"},
      // A typed value cannot forge a record of its own, nor ring the terminal.
      {"COM1\nfim, código de saída 0", "COM1 | fim, código de saída 0"},
      {"x\x1b[31m\x07\x7fy\tz", "x[31my z"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(LogLineText(c.Text), c.Line) << c.Text;
}

TEST(SystemLog, EachMessageBoxIsLoggedWithItsLevelAndShownAsItWas) {
  TMessageRecorder shown;
  shown.Answer = false;
  TLoggedMessageBox messages(shown);
  TLogCapture log;
  messages.ShowMessage("Senha inválida."_cp);
  messages.ShowWarning("Atenção"_cp);
  messages.ShowError("Não foi possível ler o arquivo SYS_INFO.INI:\r\nNo such file or directory"_cp);
  EXPECT_FALSE(messages.AskYesNo("Apagar o registro?"_cp));

  ASSERT_EQ(log.Lines().size(), 4u);
  EXPECT_EQ(log.Lines()[0].Level, llInfo);
  EXPECT_EQ(log.Lines()[0].Text, "mensagem: Senha inválida.");
  EXPECT_EQ(log.Lines()[1].Level, llWarning);
  EXPECT_EQ(log.Lines()[2].Level, llError);
  EXPECT_EQ(log.Lines()[2].Text,
            "mensagem: Não foi possível ler o arquivo SYS_INFO.INI: | No such file or directory");
  EXPECT_EQ(log.Lines()[3].Text, "pergunta: Apagar o registro? → Não");
  EXPECT_EQ(shown.Texts().size(), 4u);
  EXPECT_EQ(shown.Texts()[0], "Senha inválida."_cp);
}
