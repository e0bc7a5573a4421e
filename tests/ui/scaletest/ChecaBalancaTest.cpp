// The scale test window on simulated scales and raw senders over real
// pseudo-terminals, with its parameters in a real embedded database.

#include <QApplication>
#include <QPushButton>

#include <thread>

#include "scale/TextoVisivel.h"
#include "scale/simulator/ScaleSimulator.h"
#include "serial/PtyPair.h"
#include "ui/scaletest/ChecaBalancaFixture.h"
#include "util/Cp1252.h"
#include "util/SystemLog.h"

namespace pdvconf::test {
namespace {

// The rows every component-mode test needs: "2.99" is the raw message length, "1.04" the weight
// decimals and "1.045" the value decimals, as the tests below use them.
const std::string KComponentParams = ParamRow("2.99", "20") + ParamRow("1.04", "3") + ParamRow("1.045", "2");

TEST_F(ChecaBalancaTest, TheWindowAsLaidOut) {
  UseDatabase(KComponentParams);
  // Model 0 with no port opens without any message, so the layout is checked with no serial line
  // at all.
  Open(Panel(0, ""));
  EXPECT_EQ(FWindow->objectName(), "checa_balanca");
  EXPECT_EQ(FWindow->windowTitle(), QString::fromUtf8("Checar Balança"));
  EXPECT_EQ(FWindow->size(), QSize(708, 469));
  // Equal minimum and maximum sizes mean the window cannot be resized.
  EXPECT_EQ(FWindow->minimumSize(), FWindow->maximumSize());
  EXPECT_EQ(Form().SpeedButton1->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(Form().SpeedButton1->geometry(), QRect(1, 443, 128, 22));
  EXPECT_EQ(Form().BitBtn1->text(), "&Sair");
  EXPECT_EQ(Form().status->text(), " ");
  EXPECT_TRUE(Form().Memo1->isReadOnly() && Form().Memo2->isReadOnly() && Form().Memo3->isReadOnly());
  // Tab order: Memo1, BitBtn1, Memo2, Memo3; "Fazer Leitura" is never reached.
  FWindow->activateWindow();
  // The Tab walk below only moves focus once the window is active, so it waits for activation
  // first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(FWindow.get()));
  Form().Memo1->setFocus();
  std::vector<QWidget*> order{QApplication::focusWidget()};
  // Four Tabs from Memo1 pass the three other stops and wrap back to Memo1, which proves the cycle
  // has exactly four members and that SpeedButton1, with NoFocus, is skipped.
  for (int i = 0; i < 4; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    order.push_back(QApplication::focusWidget());
  }
  const std::vector<QWidget*> expected{Form().Memo1, Form().BitBtn1, Form().Memo2, Form().Memo3,
                                       Form().Memo1};
  EXPECT_EQ(order, expected);
}

// ---- Component mode ---------------------------------------------------------------------------

class ChecaBalancaModelTest : public ChecaBalancaTest,
                              public testing::WithParamInterface<std::tuple<int, char>> {};

TEST_P(ChecaBalancaModelTest, AReadingShowsReplyWeightFieldAndStatus) {
  const auto [index, decimal] = GetParam();
  const auto modelo = static_cast<TBalancaModelo>(index);
  // The simulator answers in the protocol of the model under test with a stable weight of 1234.5.
  TScaleSimulator scale(TScaleSimulator::ForProtocol(modelo, 1234.5, ssStable));
  // "1.12" is the reading time-out in milliseconds, here 1000, so a slow answer still arrives.
  UseDatabase(KComponentParams + ParamRow("1.12", "1000"));
  Open(Panel(index, scale.SerialPort()), decimal);
  ASSERT_TRUE(FMessages.Messages.empty()) << FMessages.Messages.front().Text;
  ASSERT_TRUE(FWindow->Balanca1.Ativo());

  PressRead();
  // Three decimals come from "1.04"; the separator is the one passed to Open, so 1234.5 shows as
  // 1234,500 or 1234.500.
  const std::string expected = decimal == ',' ? "1234,500" : "1234.500";  // "##0.000" has no thousands
  EXPECT_EQ(Text(Form().Memo3), expected);
  // Memo1 holds the raw reply made visible, so it must match TextoVisivel of the exact bytes the
  // component received.
  EXPECT_EQ(Text(Form().Memo1), TextoVisivel(FWindow->Balanca1.Resposta()));
  EXPECT_FALSE(Text(Form().Memo1).empty());
  EXPECT_EQ(Status(), "Leitura OK !");
  EXPECT_EQ(Form().Memo2->blockCount(), 1);
  EXPECT_TRUE(FMessages.Messages.empty());

  PressRead();
  // A second press appends rather than replaces, so every memo now holds two lines.
  EXPECT_EQ(Form().Memo3->blockCount(), 2) << "each press adds one line to each memo";
  EXPECT_EQ(Form().Memo1->blockCount(), 2);
  EXPECT_EQ(Form().Memo2->blockCount(), 2);

  FWindow->close();
  EXPECT_FALSE(FWindow->Balanca1.Ativo()) << "closing deactivates the scale";
}

// Range(1, 7) covers models 1 to 6, each under both separators: twelve instances, named by the
// model's short name plus Comma or Point.
INSTANTIATE_TEST_SUITE_P(EveryModelOfTheList, ChecaBalancaModelTest,
                         testing::Combine(testing::Range(1, 7), testing::Values(',', '.')),
                         [](const testing::TestParamInfo<std::tuple<int, char>>& Info) {
                           return std::string(
                                      ModelShortName(static_cast<TBalancaModelo>(std::get<0>(Info.param)))) +
                                  (std::get<1>(Info.param) == ',' ? "Comma" : "Point");
                         });

// A scale that answers every request with Reply, whatever the protocol.
TScaleSimulator::TResponder Answers(std::string reply) {
  // The request byte is ignored, so any protocol gets the same reply.
  return [reply](char) { return reply; };
}

// The conversion's cases are the field line's (scale/readings); here the
// window takes the template and the decimals from the database and shows
// what a real reading gives, a weight field and a value field.
TEST_F(ChecaBalancaTest, TheFieldTemplateCutsTheNumberOutOfTheVisibleReply) {
  struct TCase {
    std::string Template, Reply;
    char Decimal;
    std::string Memo2;
  };
  const TCase cases[] = {
      // Twelve P: "0 1 5 0 0 " holds the digits 01500, three decimals ("1.04").
      {"PPPPPPPPPPPP", "01500", ',', "1,500"},
      // V wins, with the decimals of "1.045": the V from 3 to 16 of
      // "9 1 2 3 4 5 6 7 " hold 1234567 cents.
      {"PPVVVVVVVVVVVVVV", "91234567", '.', "12,345.67"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Template + " / " + c.Reply);
    TScaleSimulator scale(Answers(c.Reply));
    // The database is rebuilt per case so the window reads that case's template "1.03" when it
    // opens.
    UseDatabase(ParamRow("2.99", "20") + ParamRow("1.03", c.Template) + ParamRow("1.04", "3") +
                ParamRow("1.045", "2") + ParamRow("1.12", "150"));
    Open(Panel(balToledo, scale.SerialPort()), c.Decimal);
    PressRead();
    EXPECT_EQ(Text(Form().Memo2), c.Memo2);
    EXPECT_EQ(Text(Form().Memo1), TextoVisivel(c.Reply));
    // Destroying the window before the next round means each case opens a fresh window on its own
    // simulator.
    FWindow.reset();
  }
  EXPECT_TRUE(FMessages.Messages.empty());
}

TEST_F(ChecaBalancaTest, TheStatusFollowsTheReadingAndACodeOfMinusNineKeepsIt) {
  struct TCase {
    TSimulatedState Estado;
    const char* Status;
  };
  UseDatabase(KComponentParams + ParamRow("1.12", "300"));
  const TCase cases[] = {
      {ssUnstable, "Peso Instavel! Tente Nova Leitura"},
      {ssNegative, "Peso Negativo!"},
      {ssOverweight, "Sobrepeso !"},
  };
  for (const TCase& c : cases) {
    TScaleSimulator scale(TScaleSimulator::ForProtocol(balToledo, 1.5, c.Estado));
    Open(Panel(balToledo, scale.SerialPort()));
    PressRead();
    EXPECT_EQ(Status(), c.Status);
    // Open without a separator uses ',', and a reading with a bad state leaves the weight at zero.
    EXPECT_EQ(Text(Form().Memo3), "0,000") << "no weight";
    FWindow.reset();
  }
  // A mute scale: the reading times out with -9 and the status stays. The
  // log says what the window opened with.
  TScaleSimulator mute(TScaleSimulator::ForProtocol(balToledo, 1.5, ssSilent));
  // The capture starts before Open so the line the window logs on opening is recorded.
  TLogCapture log;
  Open(Panel(balToledo, mute.SerialPort()));
  EXPECT_EQ(log.All(), "teste da balança aberto: modelo Toledo, porta " + mute.SerialPort() +
                           ", 9600 baud, 8 bits de dados, paridade none, stop bits s1, handshaking Nenhum\n");
  // Seeding the status with a marker proves that a reading failing with -9 leaves it untouched.
  Form().status->setText("anterior");
  PressRead();
  EXPECT_EQ(Status(), "anterior");
  // An empty reply is shown as "{vazio}" and the field line as "Erro".
  EXPECT_EQ(Text(Form().Memo1), "{vazio}");
  EXPECT_EQ(Text(Form().Memo2), "Erro");
  EXPECT_EQ(Text(Form().Memo3), "0,000");
}

TEST_F(ChecaBalancaTest, ControlCharactersOfTheReplyAreShownAsCodes) {
  // The explicit length 7 keeps the embedded zero byte, where a plain C string would end.
  TScaleSimulator scale(
      Answers(std::string("\x02"
                          "01\r\x00\xff\"",
                          7)));
  UseDatabase(KComponentParams + ParamRow("1.12", "150"));
  Open(Panel(balToledo, scale.SerialPort()));
  PressRead();
  // Each byte is followed by a space; digits show as themselves, while control bytes, byte 255 and
  // the double quote show as '#' and their decimal code.
  EXPECT_EQ(Text(Form().Memo1), "#2 0 1 #13 #0 #255 #34 ");
}

TEST_F(ChecaBalancaTest, TheReadingTimeOutIsParameterOneTwelveOrTwoSeconds) {
  TScaleSimulator mute(TScaleSimulator::ForProtocol(balToledo, 1.5, ssSilent));
  for (const auto& [valor, minMs, maxMs] :
       {std::tuple<std::string, int, int>{"250", 200, 1200}, {"abc", 1900, 3500}}) {
    UseDatabase(KComponentParams + ParamRow("1.12", valor));
    Open(Panel(balToledo, mute.SerialPort()));
    QElapsedTimer clock;
    clock.start();
    PressRead();
    EXPECT_GE(clock.elapsed(), minMs) << valor;
    EXPECT_LE(clock.elapsed(), maxMs) << valor;
    FWindow.reset();
  }
}

// ---- Failures of the preparation --------------------------------------------------------------

TEST_F(ChecaBalancaTest, AValueThatIsNoNumberStopsThePreparationAtItsStep) {
  // Three preparation failures, each stopping at a different step.
  TScaleSimulator scale(TScaleSimulator::ForProtocol(balToledo, 1.5, ssStable));
  {
    // With no length row the first conversion already fails, before the port is opened.
    UseDatabase(ParamRow("1.04", "3") + ParamRow("1.045", "2"));  // no "2.99"
    Open(Panel(balToledo, scale.SerialPort()));
    EXPECT_EQ(FMessages.Texts(),
              std::vector<std::string>{std::string("'' não é um valor inteiro válido"_cp)});
    EXPECT_FALSE(FWindow->Balanca1.Ativo()) << "the port stays closed";
    FWindow.reset();
    FMessages.Messages.clear();
  }
  {
    UseDatabase(ParamRow("2.99", "20") + ParamRow("1.04", "x") + ParamRow("1.045", "2"));
    Open(Panel(balToledo, scale.SerialPort()));
    EXPECT_EQ(FMessages.Texts(),
              std::vector<std::string>{std::string("'x' não é um valor inteiro válido"_cp)});
    // Here the length was read and the port opened before "1.04" failed; neither decimal count was
    // set, so both stay 0.
    EXPECT_TRUE(FWindow->Balanca1.Ativo()) << "the port opened before";
    EXPECT_EQ(FWindow->GetDecimaisPeso(), 0);
    EXPECT_EQ(FWindow->GetDecimaisValor(), 0);
    PressRead();  // the window is still usable
    // With no decimals the weight 1.5 shows rounded as "2".
    EXPECT_EQ(Text(Form().Memo3), "2");
    FWindow.reset();
    FMessages.Messages.clear();
  }
  {
    UseDatabase(KComponentParams);
    TScalePanelSettings panel = Panel(balToledo, scale.SerialPort());
    // A baud text that is no number stops before the port opens.
    panel.BaudText = std::string("rápido"_cp);
    Open(panel);
    EXPECT_EQ(FMessages.Texts(),
              std::vector<std::string>{std::string("'rápido' não é um valor inteiro válido"_cp)});
    EXPECT_FALSE(FWindow->Balanca1.Ativo());
  }
}

TEST_F(ChecaBalancaTest, APortThatCannotBeOpenedStopsWithThePortsMessage) {
  UseDatabase(KComponentParams);
  // Model 7 is the raw mode, model 1 the component mode; each reports one error for a missing
  // device and leaves both ports closed.
  for (const int model : {static_cast<int>(balToledo), 7}) {
    Open(Panel(model, "/dev/ttyUSB97"));  // a serial line that is not there
    ASSERT_EQ(FMessages.Messages.size(), 1u) << model;
    EXPECT_EQ(FMessages.Messages[0].Kind, mkError);
    EXPECT_FALSE(FMessages.Messages[0].Text.empty());
    EXPECT_FALSE(FWindow->Balanca1.Ativo());
    EXPECT_FALSE(FWindow->EventSerial1.Connected());
    FWindow.reset();
    FMessages.Messages.clear();
  }
}

// Model 0 has no reading function, so pressing read reports that and leaves the memos and status
// as they were.
TEST_F(ChecaBalancaTest, TheModelNenhumaCannotRead) {
  UseDatabase(KComponentParams);
  Open(Panel(0, ""));
  ASSERT_TRUE(FMessages.Messages.empty());
  Form().status->setText("antes");
  PressRead();
  EXPECT_EQ(FMessages.Texts(),
            std::vector<std::string>{std::string("Função LePeso não implementada em: Não Definida"_cp)});
  EXPECT_EQ(Text(Form().Memo1), "");
  EXPECT_EQ(Text(Form().Memo3), "");
  EXPECT_EQ(Status(), "antes");
}

TEST_F(ChecaBalancaTest, AnUnpluggedScaleFailsTheNextReadingAndTheWindowClosesCleanly) {
  auto scale = std::make_unique<TScaleSimulator>(TScaleSimulator::ForProtocol(balToledo, 1.5, ssStable));
  UseDatabase(KComponentParams + ParamRow("1.12", "300"));
  Open(Panel(balToledo, scale->SerialPort()));
  PressRead();
  ASSERT_EQ(Status(), "Leitura OK !");
  scale.reset();  // the far end goes away
  PressRead();
  // Either the port reports the failure through the error display or the
  // reading comes back without a weight; nothing hangs or crashes.
  EXPECT_TRUE(!FMessages.Messages.empty() || Form().Memo3->blockCount() == 2);
  FWindow->close();
  EXPECT_FALSE(FWindow->Balanca1.Ativo());
}

// ---- Raw mode ---------------------------------------------------------------------------------

class ChecaBalancaRawTest : public ChecaBalancaTest {
 protected:
  // The default template has five weight positions, five value positions and ten ignored ones, in
  // a message of 20 bytes.
  void OpenRaw(const std::string& modelTemplate = "PPPPPVVVVV----------", const std::string& length = "20") {
    UseDatabase(ParamRow("2.99", length) + ParamRow("1.03", modelTemplate));
    TScalePanelSettings panel = Panel(7, FPty.SlavePath());
    // Index 5 of the baud list is 4800.
    panel.BaudIndex = 5;  // 4800
    Open(panel);
    ASSERT_TRUE(FMessages.Messages.empty()) << FMessages.Messages.front().Text;
    // Raw mode reads through EventSerial1, not Balanca1, so that is the port that must be open.
    ASSERT_TRUE(FWindow->EventSerial1.Connected());
  }
  /// The far end sends Bytes; waits until the window holds Total bytes.
  void Send(const std::string& bytes, std::size_t total) {
    FPty.Send(bytes);
    ASSERT_TRUE(LoopUntil([&] { return FWindow->RawText().size() >= total; })) << FWindow->RawText();
  }
  // The window opens the slave side; the test writes as the scale through the master side.
  TPtyPair FPty;
};

TEST_F(ChecaBalancaRawTest, OneCompleteMessageGetsItsTotalWhateverTheChunks) {
  const std::string message = "0150000250abcdefghij";
  // Each split adds up to 20: one chunk, three chunks, and a one-byte first and last chunk around
  // the rest.
  const std::vector<std::vector<std::size_t>> splits = {{20}, {7, 7, 6}, {1, 18, 1}};
  for (const auto& split : splits) {
    OpenRaw();
    EXPECT_EQ(FWindow->EventSerial1.BaudRate(), br4800);
    std::size_t at = 0;
    for (const std::size_t size : split) {
      Send(message.substr(at, size), at + size);
      at += size;
      if (at < message.size()) {
        // Until all 20 bytes are in, the text is exactly what was sent and no total is appended.
        EXPECT_EQ(FWindow->RawText(), message.substr(0, at));
      }
    }
    // Once complete, a five-character total is appended, here "00375" after weight digits 01500
    // and value digits 00250, giving 25 bytes.
    ASSERT_TRUE(LoopUntil([&] { return FWindow->RawText().size() == 25; }));
    EXPECT_EQ(FWindow->RawText(), message + "00375");
    EXPECT_EQ(Text(Form().Memo1), message + "00375");
    // Later characters are shown but never converted again.
    Send("0150000250abcdefghij", 45);
    QTest::qWait(30);
    EXPECT_EQ(FWindow->RawText().size(), 45u);
    EXPECT_TRUE(FMessages.Messages.empty());
    FWindow.reset();
  }
}

TEST_F(ChecaBalancaRawTest, ALengthThatJumpsPastTheMessageIsNeverConverted) {
  OpenRaw();
  // The length goes from 15 to 25 in one step, never equal to 20, so the conversion never runs.
  Send("0150000250abcde", 15);
  Send("fghij12345", 25);
  QTest::qWait(30);
  EXPECT_EQ(FWindow->RawText(), "0150000250abcdefghij12345");
  EXPECT_TRUE(FMessages.Messages.empty());
}

TEST_F(ChecaBalancaRawTest, LettersInTheWeightFieldShowTheConversionErrorWithThePositions) {
  OpenRaw();
  Send("01A0000250abcdefghij", 20);
  ASSERT_TRUE(LoopUntil([&] { return !FMessages.Messages.empty(); }));
  EXPECT_EQ(FMessages.Texts(),
            std::vector<std::string>{std::string("'01A00' não é um valor inteiro válido/1/5/6/10"_cp)});
  // The conversion error is shown as a plain message, not as an error.
  EXPECT_EQ(FMessages.Messages[0].Kind, mkPlain);
  EXPECT_EQ(FWindow->RawText(), "01A0000250abcdefghij") << "no total";
}

TEST_F(ChecaBalancaRawTest, ControlBytesAreShownInVisibleFormAndLineEndsBreakTheLine) {
  // A length of 100 keeps the conversion from running, so only the display is checked.
  OpenRaw("PPPPPVVVVV", "100");
  Send(std::string("\x02"
                   "015\r\n00\x00\x7f|\rx\n",
                   14),
       14);
  // Both "\r\n" and a lone '\r' or '\n' become one line break; bytes 2, 0 and 127 show as '#'
  // codes, with no spaces between characters here.
  EXPECT_EQ(Text(Form().Memo1), "#2015\n00#0#127|\nx\n");
  EXPECT_EQ(FWindow->RawText().size(), 14u) << "the message length counts the bytes received";
}

TEST_F(ChecaBalancaRawTest, FazerLeituraDoesNothingInRawMode) {
  OpenRaw();
  PressRead();
  // Raw mode ignores the read button, so the field and weight memos stay empty.
  EXPECT_EQ(Text(Form().Memo2), "");
  EXPECT_EQ(Text(Form().Memo3), "");
  EXPECT_TRUE(FMessages.Messages.empty());
}

TEST_F(ChecaBalancaRawTest, TheListsSetTheLineAndValuesOutsideTheirMappingLeaveItAsDesigned) {
  UseDatabase(ParamRow("2.99", "20"));
  TScalePanelSettings panel = Panel(7, FPty.SlavePath());
  // Index 11 of the baud list maps to 57600, parity index 2 to even and stop-bit index 2 to two
  // stop bits.
  panel.BaudIndex = 11;
  panel.DataBitsText = "7";
  panel.ParityIndex = 2;
  panel.StopBitsIndex = 2;
  Open(panel);
  EXPECT_EQ(FWindow->EventSerial1.BaudRate(), br57600);
  EXPECT_EQ(FWindow->EventSerial1.DataBits(), dbSeven);
  EXPECT_EQ(FWindow->EventSerial1.Parity().Bits(), prEven);
  EXPECT_EQ(FWindow->EventSerial1.StopBits(), sbTwoStopBits);
  FWindow.reset();

  // Values outside each list's mapping leave the window's own defaults: 4800, eight data bits, no
  // parity, one stop bit, and the port still opens.
  panel.BaudIndex = -1;
  panel.DataBitsText = "9";
  panel.ParityIndex = 7;
  panel.StopBitsIndex = 3;  // the empty fourth item
  Open(panel);
  EXPECT_EQ(FWindow->EventSerial1.BaudRate(), br4800);
  EXPECT_EQ(FWindow->EventSerial1.DataBits(), dbEight);
  EXPECT_EQ(FWindow->EventSerial1.Parity().Bits(), prNone);
  EXPECT_EQ(FWindow->EventSerial1.StopBits(), sbOneStopBit);
  EXPECT_TRUE(FWindow->EventSerial1.Connected());
}

TEST_F(ChecaBalancaRawTest, AFarEndThatGoesAwayStopsReceivingWithoutSpinning) {
  OpenRaw();
  Send("01500", 5);
  FPty.CloseMaster();
  // Over 300 ms of waiting the process may use under 150 ms of CPU, so a hung-up line is not
  // polled in a loop.
  const double cpuBefore = ProcessCpuMs();
  QTest::qWait(300);
  EXPECT_LT(ProcessCpuMs() - cpuBefore, 150) << "nothing spins on a line that hung up";
  EXPECT_EQ(FWindow->RawText(), "01500");
  QElapsedTimer clock;
  clock.start();
  FWindow->close();
  FWindow.reset();
  // Closing must not wait on the dead line for a second or more.
  EXPECT_LT(clock.elapsed(), 1000);
}

}  // namespace
}  // namespace pdvconf::test
