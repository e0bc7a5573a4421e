// The Qt timer of the scale component and the Qt dispatcher of the
// event-driven port, on a real event loop and real pseudo-terminals.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "qtadapters/QtMessageTimer.h"
#include "qtadapters/QtSerialDispatcher.h"
#include "scale/Balanca.h"
#include "scale/simulator/ScaleSimulator.h"
#include "serial/PtyPair.h"
#include "serial/eventport/EventSerial.h"
#include "support/LoopUntil.h"
#include "support/MessageRecorder.h"

namespace pdvconf {
namespace {

using test::LoopUntil;
using test::TPtyPair;

// ---- Timer --------------------------------------------------------------------------------------

TEST(QtMessageTimer, TicksOnTheEventLoopOnlyWhileEnabledWithAPositiveInterval) {
  TQtMessageTimer timer;
  int ticks = 0;
  timer.SetOnTimer([&] { ++ticks; });
  // The interval is set while the timer is disabled, so the wait shows that only enabling starts
  // the ticks.
  timer.SetInterval(20);
  QTest::qWait(60);
  EXPECT_EQ(ticks, 0) << "a new timer rests";

  timer.SetEnabled(true);
  EXPECT_TRUE(LoopUntil([&] { return ticks >= 2; }));

  // An interval of 0 leaves the timer enabled but not counting; Enabled and Counting are checked
  // apart below.
  timer.SetInterval(0);
  const int before = ticks;
  QTest::qWait(60);
  EXPECT_EQ(ticks, before) << "an interval of 0 never ticks";
  EXPECT_TRUE(timer.Enabled());
  EXPECT_FALSE(timer.Counting());

  // The interval is made positive again first, so the absence of ticks is due to SetEnabled(false)
  // alone.
  timer.SetInterval(20);
  timer.SetEnabled(false);
  QTest::qWait(60);
  EXPECT_EQ(ticks, before);
}

TEST(QtMessageTimer, AHandlerThatSwitchesTheTimerOffIsNotCalledAgain) {
  TQtMessageTimer timer;
  int ticks = 0;
  timer.SetOnTimer([&] {
    ++ticks;
    timer.SetEnabled(false);
  });
  timer.SetInterval(5);
  timer.SetEnabled(true);
  // 80 ms leaves room for about 16 ticks at 5 ms, so exactly one shows that the handler's disable
  // takes effect at once.
  QTest::qWait(80);
  EXPECT_EQ(ticks, 1);
}

TEST(QtMessageTimer, MonitorsAContinuouslyTransmittingScaleThroughTheEventLoop) {
  TScaleSimulator scale([](char) { return std::string(); });  // never asked
  // The component gets the Qt timer, so readings come only while this thread's event loop runs.
  TBalanca balanca(nullptr, std::make_unique<TQtMessageTimer>());
  balanca.SetModelo(balToledo);
  balanca.SetPorta(scale.SerialPort());
  std::vector<double> pesos;
  balanca.SetOnLePeso([&](double peso, const std::string&) { pesos.push_back(peso); });
  balanca.SetIntervalo(20);
  balanca.SetMonitorarBalanca(true);
  balanca.Ativar();
  // A stable 2.345 kg Toledo reply, sent unasked, as a scale that transmits continuously would
  // send it.
  scale.Transmit(TScaleSimulator::Reply(balToledo, 2.345, ssStable));
  ASSERT_TRUE(LoopUntil([&] { return !pesos.empty(); }));
  EXPECT_DOUBLE_EQ(pesos.front(), 2.345);
  balanca.Desativar();
}

// ---- Dispatcher ---------------------------------------------------------------------------------

TEST(QtSerialDispatcher, HandlersFromAnotherThreadRunOnThisThreadInOrder) {
  TMessageRecorder messages;
  TQtSerialDispatcher dispatcher(&messages);
  std::vector<int> order;
  std::vector<bool> onThisThread;
  QThread* const uiThread = QThread::currentThread();
  // Every post comes from a second thread. The last handler throws, so its error message marks the
  // end of the queue.
  std::thread poster([&] {
    for (int i = 0; i < 100; ++i)
      dispatcher.Post([&, i] {
        order.push_back(i);
        onThisThread.push_back(QThread::currentThread() == uiThread);
      });
    dispatcher.Post([] { throw std::runtime_error("falhou no tratador"); });
  });
  poster.join();
  EXPECT_TRUE(order.empty()) << "nothing runs before the event loop does";
  // The message comes from the last handler posted, so when it appears all 100 earlier handlers
  // have already run.
  ASSERT_TRUE(LoopUntil([&] { return !messages.Messages.empty(); }));
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
  EXPECT_EQ(std::count(onThisThread.begin(), onThisThread.end(), false), 0);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"falhou no tratador"}) << "the default error display";
}

TEST(QtSerialDispatcher, HandlersStillQueuedWhenTheDispatcherGoesAreDropped) {
  int ran = 0;
  {
    // A dispatcher without a message recorder; leaving the block destroys it while its handler is
    // still queued.
    TQtSerialDispatcher dispatcher;
    dispatcher.Post([&] { ++ran; });
  }
  QTest::qWait(30);
  EXPECT_EQ(ran, 0);
}

// Each port test runs once per sync method. The fixture points the port at the pseudo-terminal's
// slave end and sets a Qt dispatcher that reports errors to FMessages.
class QtSerialDispatcherPort : public testing::TestWithParam<TSyncMethod> {
 protected:
  void SetUp() override {
    FPort.SetPort(FPty.SlavePath());
    FPort.SetSyncMethod(GetParam());
    FPort.SetDispatcher(std::make_shared<TQtSerialDispatcher>(&FMessages));
  }
  TMessageRecorder FMessages;
  TPtyPair FPty;
  TEventSerial FPort;
};

TEST_P(QtSerialDispatcherPort, RxCharRunsOnTheUserInterfaceThreadAndReadsWhatArrived) {
  std::string received;
  bool allOnUiThread = true;
  QThread* const uiThread = QThread::currentThread();
  // Reads exactly the count reported, so the chunks joined across calls must equal the bytes sent,
  // in order.
  FPort.OnRxChar = [&](TCustomEventSerial*, int32_t count) {
    allOnUiThread = allOnUiThread && QThread::currentThread() == uiThread;
    std::string chunk;
    FPort.ReadString(chunk, count);
    received += chunk;
  };
  FPort.OpenPort();
  FPty.Send(
      "\x02"
      "01500\x03");
  FPty.Send("abc");
  // 10 is the seven bytes of the framed message plus the three of "abc".
  ASSERT_TRUE(LoopUntil([&] { return received.size() >= 10; })) << received;
  EXPECT_EQ(received,
            "\x02"
            "01500\x03"
            "abc");
  EXPECT_TRUE(allOnUiThread);
  FPort.ClosePort();
}

// The event thread waits for the user-interface thread; the user-interface
// thread, not pumping, closes (or destroys) the port: neither may wait for
// the other, and the delivery left in Qt's queue must do nothing later.
TEST_P(QtSerialDispatcherPort, ClosingWhileTheEventThreadWaitsForThisThreadDoesNotDeadlock) {
  int handled = 0;
  FPort.OnRxChar = [&](TCustomEventSerial*, int32_t) { ++handled; };
  FPort.OpenPort();
  FPty.Send("12345");
  QThread::msleep(100);  // the event thread has posted and waits; nothing pumps
  QElapsedTimer clock;
  clock.start();
  FPort.ClosePort();
  // A second bounds the close; a deadlock would hang here instead.
  EXPECT_LT(clock.elapsed(), 1000);
  QTest::qWait(50);
  EXPECT_EQ(handled, 0) << "a delivery that arrives after the close does nothing";
  EXPECT_TRUE(FMessages.Messages.empty());
}

TEST_P(QtSerialDispatcherPort, DestroyingWhileTheEventThreadWaitsDoesNotDeadlock) {
  // A separate port, so that it can be destroyed mid-test while the fixture's port stays closed.
  auto port = std::make_unique<TEventSerial>();
  port->SetPort(FPty.SlavePath());
  port->SetSyncMethod(GetParam());
  port->SetDispatcher(std::make_shared<TQtSerialDispatcher>(&FMessages));
  int handled = 0;
  port->OnRxChar = [&](TCustomEventSerial*, int32_t) { ++handled; };
  port->OpenPort();
  std::atomic<bool> stop{false};
  // Bytes keep arriving, so the event thread is likely to be waiting on this thread when the port
  // is destroyed.
  std::thread sender([&] {
    while (!stop) {
      FPty.Send("x");
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  // The result is ignored; the call only lets a few deliveries go through before the destruction.
  LoopUntil([&] { return handled >= 5; });
  QElapsedTimer clock;
  clock.start();
  port.reset();
  EXPECT_LT(clock.elapsed(), 1000);
  stop = true;
  sender.join();
  // Any delivery still queued in Qt after the destruction must not raise this count.
  const int atClose = handled;
  QTest::qWait(50);
  EXPECT_EQ(handled, atClose);
  EXPECT_TRUE(FMessages.Messages.empty());
}

// Names the instances ThreadSync and WindowSync rather than by index.
INSTANTIATE_TEST_SUITE_P(SyncMethods, QtSerialDispatcherPort, testing::Values(smThreadSync, smWindowSync),
                         [](const testing::TestParamInfo<TSyncMethod>& Info) {
                           return std::string(Info.param == smThreadSync ? "ThreadSync" : "WindowSync");
                         });

}  // namespace
}  // namespace pdvconf
