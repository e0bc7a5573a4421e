// The scale test window in raw mode against a scale that streams without
// pause: closing it while characters keep arriving (the port's thread then
// waits for the user-interface thread), and keeping up with a megabyte.

#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "serial/PtyPair.h"
#include "ui/scaletest/ChecaBalancaFixture.h"

namespace pdvconf::test {
namespace {

class ChecaBalancaStreamTest : public ChecaBalancaTest {
 protected:
  void OpenRaw() {
    UseDatabase(ParamRow("2.99", "20") + ParamRow("1.03", "PPPPPVVVVV----------"));
    FPty = std::make_unique<TPtyPair>();
    Open(Panel(7, FPty->SlavePath()));
    ASSERT_TRUE(FWindow->EventSerial1.Connected());
  }
  /// Sends Chunk over and over until StopSending; never blocks on a line
  /// that nobody reads any more.
  void StartSending(const std::string& chunk) {
    const int fd = FPty->MasterFd();
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    FSender = std::thread([this, fd, chunk] {
      while (!FStop) {
        [[maybe_unused]] const auto written = ::write(fd, chunk.data(), chunk.size());
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
  }
  void StopSending() {
    FStop = true;
    if (FSender.joinable()) FSender.join();
  }
  void TearDown() override {
    StopSending();
    ChecaBalancaTest::TearDown();
  }

  std::unique_ptr<TPtyPair> FPty;
  std::atomic<bool> FStop{false};
  std::thread FSender;
};

TEST_F(ChecaBalancaStreamTest, ClosingWhileCharactersKeepArrivingEndsPromptly) {
  for (const bool pumpingBeforeClose : {true, false}) {
    SCOPED_TRACE(pumpingBeforeClose ? "closed from the event loop" : "closed while the event thread waits");
    FWindow.reset();
    OpenRaw();
    StartSending("0150000250abcdefghij\r\n");
    ASSERT_TRUE(LoopUntil([&] { return FWindow->RawText().size() > 100; }))
        << FWindow->RawText().size() << " " << FWindow->EventSerial1.Connected() << " "
        << FWindow->EventSerial1.ThreadCreated();
    if (!pumpingBeforeClose) QThread::msleep(50);  // a delivery waits for this thread
    QElapsedTimer clock;
    clock.start();
    if (pumpingBeforeClose) {
      QTimer::singleShot(0, FWindow.get(), [this] { FWindow->close(); });
      LoopUntil([&] { return !FWindow->isVisible(); });
    } else {
      FWindow->close();
    }
    FWindow.reset();
    EXPECT_LT(clock.elapsed(), 1500);
    QTest::qWait(20);  // deliveries left behind in the queue do nothing
    StopSending();
    FStop = false;
    EXPECT_TRUE(FMessages.Messages.empty()) << FMessages.Messages.front().Text;
  }
}

TEST_F(ChecaBalancaStreamTest, AMegabyteStreamedKeepsTheWindowResponsive) {
  OpenRaw();
  // A tick every 10 ms measures how long the event loop is kept away.
  QElapsedTimer sinceTick;
  sinceTick.start();
  qint64 longestGap = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout,
                   [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
  ticker.start(10);
  constexpr std::size_t KTotal = 1 << 20;
  std::thread sender([this] {
    const std::string block(4096, 'a');
    for (std::size_t sent = 0; sent < KTotal; sent += block.size()) FPty->Send(block);
  });
  const bool all = LoopUntil([&] { return FWindow->RawText().size() >= KTotal; }, 60000);
  sender.join();
  ticker.stop();
  ASSERT_TRUE(all) << FWindow->RawText().size();
  EXPECT_EQ(FWindow->RawText().size(), KTotal);
  EXPECT_LT(longestGap, 250) << "the event loop kept away for " << longestGap << " ms";

  // With the megabyte in the memo, one more character is shown at once.
  QElapsedTimer clock;
  clock.start();
  FPty->Send("Z");
  ASSERT_TRUE(LoopUntil([&] { return FWindow->RawText().size() == KTotal + 1; }));
  EXPECT_LT(clock.elapsed(), 100);
  EXPECT_TRUE(Form().Memo1->toPlainText().endsWith('Z'));
}

}  // namespace
}  // namespace pdvconf::test
