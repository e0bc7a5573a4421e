/*
 * Tests TEventSerial, a port whose event thread watches the line and reports received characters,
 * modem-line changes and line errors through handler members such as OnRxChar. By default each
 * handler call is handed to a TPlainDispatcher and runs only when the test thread pumps it, which
 * stands in for the user-interface thread. smNone runs handlers on the event thread instead, and
 * smDisableEvents drops them. Fixtures open the port on the slave end of a pseudo-terminal pair,
 * and the seam fixture injects a RecordingSystem that scripts modem lines and line errors and
 * captures each applied settings set. A last group stores and loads INI settings.
 */
#include "serial/eventport/EventSerial.h"
#include "serial/eventport/IniFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "serial/PtyPair.h"
#include "serial/SerialSeam.h"
#include "serial/system/SerialSystem.h"
#include "support/TempDir.h"

namespace pdvconf {
namespace {

using test::ElapsedMs;
using test::TPtyPair;
using TClock = std::chrono::steady_clock;

// Pumps the dispatcher (this thread plays the user-interface thread) until
// Done holds or TimeoutMs passed.
bool PumpUntil(TPlainDispatcher& dispatcher, const std::function<bool()>& done, int timeoutMs = 2000) {
  const auto start = TClock::now();
  while (!done()) {
    if (ElapsedMs(start) > timeoutMs) return false;
    // Each round waits at most 20 ms, so the deadline is checked regularly even when nothing is
    // queued.
    dispatcher.WaitAndProcess(20);
  }
  return true;
}

// Closes the port when the test ends, before the variables its handlers use
// (declared earlier) go away.
struct TCloseAtEnd {
  TCustomEventSerial& Port;
  // Tests often call ClosePort themselves first, so this second call runs on an already closed
  // port.
  ~TCloseAtEnd() { Port.ClosePort(); }
};

// Polls every 5 ms without processing dispatcher work. It is used where handlers run on the event
// thread or where no event is expected.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 2000) {
  const auto start = TClock::now();
  while (!done()) {
    if (ElapsedMs(start) > timeoutMs) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// ---- Types, texts and settings objects ------------------------------------------

TEST(EventSerialTypes, TextsParseCaseInsensitivelyWithTheirFallbacks) {
  // Unknown texts fall back to a default for each kind: "abc" gives br9600, data bits "9" gives
  // dbEight, DTR "x" gives dtrDisable and flow "y" gives fcCustom. Matching ignores case, as
  // "MARK" and "toggle" show.
  EXPECT_EQ(StrToBaudRate("57600"), br57600);
  EXPECT_EQ(StrToBaudRate("custom"), brCustom);
  EXPECT_EQ(StrToBaudRate("abc"), br9600);
  EXPECT_EQ(StrToStopBits("1.5"), sbOne5StopBits);
  EXPECT_EQ(StrToDataBits("9"), dbEight);
  EXPECT_EQ(StrToParity("MARK"), prMark);
  EXPECT_EQ(StrToRTS("toggle"), rtsToggle);
  EXPECT_EQ(StrToDTR("x"), dtrDisable);
  EXPECT_EQ(StrToFlowControl("y"), fcCustom);
  EXPECT_EQ(BaudRateToStr(br115200), "115200");
  EXPECT_TRUE(StrToBool("yes"));
  // StrToBool accepts "yes" but not the single letter "Y".
  EXPECT_FALSE(StrToBool("Y"));
  struct TCharCase {
    uint8_t Value;
    const char* Text;
  };
  // CharToStr writes 'A' and 127 as the character itself, but 13, the space (32) and 200 as '#'
  // plus the decimal value; StrToChar must reverse each.
  for (const TCharCase& c : {TCharCase{13, "#13"}, TCharCase{'A', "A"}, TCharCase{32, "#32"},
                             TCharCase{127, "\x7f"}, TCharCase{200, "#200"}}) {
    EXPECT_EQ(CharToStr(c.Value), c.Text);
    EXPECT_EQ(StrToChar(c.Text), c.Value);
  }
  EXPECT_EQ(StrToChar("#10"), 10);
  // '#' followed by non-digits and the empty text both give 0, while a lone '#' is that character.
  // "#300" keeps the low 8 bits: 300 − 256 = 44.
  EXPECT_EQ(StrToChar("#x"), 0);
  EXPECT_EQ(StrToChar(""), 0);
  EXPECT_EQ(StrToChar("#"), '#');
  EXPECT_EQ(StrToChar("#300"), 44);  // kept to 8 bits
}

TEST(EventSerialTypes, EventMasksAndLineErrorsTranslate) {
  // MaskToEvents maps 0x0100 to evRing and 0x0020 to evRLSD, and event sets round-trip through a
  // mask. In LineErrorsFromFlags, 0x0008 gives ceFrame, while 0x0004 becomes ceRxParity only when
  // the second argument is true.
  EXPECT_EQ(EventsToMask(KAllSerialEvents), 0x05FFu);
  EXPECT_EQ(MaskToEvents(0x0100 | 0x0020), (TSerialEvents{evRing, evRLSD}));
  EXPECT_EQ(MaskToEvents(EventsToMask(TSerialEvents{evRxChar, evError})), (TSerialEvents{evRxChar, evError}));
  EXPECT_EQ(LineErrorsFromFlags(0x0008 | 0x0004, false), TSerialErrors{ceFrame});
  EXPECT_EQ(LineErrorsFromFlags(0x0008 | 0x0004, true), (TSerialErrors{ceFrame, ceRxParity}));
  EXPECT_EQ(LineErrorsFromFlags(0x8000 | 0x0400 | 0x0100 | 0x0001, false),
            (TSerialErrors{ceMode, ceIO, ceTxFull, ceRxOver}));
}

TEST(EventSerialSettings, BufferSizesAreEvenAndFlowControlIsDerived) {
  TEventSerial port;
  // An odd input size is rounded down to even (1025 → 1024), while the negative -3 is stored
  // unchanged.
  port.Buffer().SetInputSize(1025);
  EXPECT_EQ(port.Buffer().InputSize(), 1024);
  port.Buffer().SetOutputSize(-3);
  EXPECT_EQ(port.Buffer().OutputSize(), -3);

  // FlowControl() is derived from the individual flags. fcHardware sets RTS handshake and CTS
  // output flow, and fcSoftware clears those and sets XON/XOFF both ways. Setting fcCustom changes
  // nothing, so the value reads fcCustom only once a flag (XonXoffOut false) no longer matches a
  // preset.
  TEventFlowControl& flow = port.FlowControl();
  EXPECT_EQ(flow.FlowControl(), fcNone);
  flow.SetFlowControl(fcHardware);
  EXPECT_EQ(flow.ControlRTS(), rtsHandshake);
  EXPECT_TRUE(flow.OutCTSFlow());
  flow.SetFlowControl(fcSoftware);
  EXPECT_EQ(flow.ControlRTS(), rtsDisable);
  EXPECT_FALSE(flow.OutCTSFlow());
  EXPECT_TRUE(flow.XonXoffIn());
  EXPECT_TRUE(flow.XonXoffOut());
  EXPECT_EQ(flow.FlowControl(), fcSoftware);
  flow.SetFlowControl(fcCustom);
  EXPECT_EQ(flow.FlowControl(), fcSoftware);
  flow.SetXonXoffOut(false);
  EXPECT_EQ(flow.FlowControl(), fcCustom);

  // SetParity takes its bits and check flag from a standalone TEventParity.
  TEventParity parity;
  parity.SetBits(prEven);
  parity.SetCheck(true);
  port.SetParity(parity);
  EXPECT_EQ(port.Parity().Bits(), prEven);
  EXPECT_TRUE(port.Parity().Check());
}

TEST(EventSerialErrors, MessagesCarryPortAndText) {
  EXPECT_EQ(PortErrorText(3), "ReadFile function failed");
  EXPECT_EQ(PortErrorText(99), "Unknown Error #99");
  // The message is the port name, " Error: ", and the text for the code.
  EXPECT_STREQ(EEventSerial(14, "COM1").what(), "COM1 Error: Cannot set property while connected");
  TEventSerial port;
  port.SetPort("COM250");  // /dev/ttyS249 does not exist
  try {
    port.OpenPort();
    FAIL() << "opened";
  } catch (const EEventSerialExt& e) {
    // A failed open throws EEventSerialExt with the port's own code 1 and the errno in WinCode,
    // and the message names the port as it was given, not its /dev path.
    EXPECT_EQ(e.Code, 1);
    EXPECT_EQ(e.WinCode, ENOENT);
    EXPECT_STREQ(e.what(), "COM Port Error: Unable to open com port on COM250");
  }
  EXPECT_FALSE(port.Connected());
}

// ---- An open port on a pseudo-terminal ------------------------------------------------

class EventSerialTest : public ::testing::Test {
 protected:
  // Each test starts with the port pointed at the pty slave and its handler calls routed through
  // the shared dispatcher, but the port is not yet open.
  void SetUp() override {
    Port.SetDispatcher(Dispatcher);
    Port.SetPort(Pty.SlavePath());
    // As the scale window reads: every time-out 0, and exactly the count
    // that OnRxChar reports.
    TEventTimeouts zero;
    zero.SetReadInterval(0);
    zero.SetWriteTotalMultiplier(0);
    zero.SetWriteTotalConstant(0);
    Port.SetTimeouts(zero);
  }

  TPtyPair Pty;
  std::shared_ptr<TPlainDispatcher> Dispatcher = std::make_shared<TPlainDispatcher>();
  // Port is declared last, so it is destroyed first, before the pty and dispatcher it uses.
  TEventSerial Port;
};

// ReadString with the count that OnRxChar reports returns exactly that many bytes. "12.345" may
// arrive in pieces, so only the first count being at least 1 is required.
TEST_F(EventSerialTest, RxCharRunsOnTheUserInterfaceThreadAndReadStringTakesTheBytes) {
  std::string received;
  std::vector<int32_t> counts;
  const auto uiThread = std::this_thread::get_id();
  Port.OnRxChar = [&](TCustomEventSerial* sender, int32_t count) {
    EXPECT_EQ(sender, &Port);
    EXPECT_EQ(std::this_thread::get_id(), uiThread);
    counts.push_back(count);
    std::string text;
    EXPECT_EQ(Port.ReadString(text, count), count);
    received += text;
  };
  const TCloseAtEnd closing{Port};
  Port.OpenPort();
  ASSERT_TRUE(Port.Connected());
  EXPECT_TRUE(Port.ThreadCreated());
  Pty.Send("12.345");
  ASSERT_TRUE(PumpUntil(*Dispatcher, [&] { return received.size() >= 6; }));
  EXPECT_EQ(received, "12.345");
  EXPECT_GE(counts.front(), 1);
  Pty.Send("X");
  ASSERT_TRUE(PumpUntil(*Dispatcher, [&] { return received.size() >= 7; }));
  EXPECT_EQ(received, "12.345X");
  // ClosePort also ends the event thread, so ThreadCreated turns false.
  Port.ClosePort();
  EXPECT_FALSE(Port.Connected());
  EXPECT_FALSE(Port.ThreadCreated());
}

// With an empty event set, OpenPort starts no thread. The default time-outs make ReadString return
// at once with what is queued, here 3 of the 10 bytes asked for.
TEST_F(EventSerialTest, WithoutEventsNoThreadRunsAndReadingStillWorks) {
  Port.SetEvents({});
  std::atomic<int> events{0};
  Port.OnRxChar = [&](TCustomEventSerial*, int32_t) { ++events; };
  TEventTimeouts immediate;  // interval -1, totals 0: return at once
  Port.SetTimeouts(immediate);
  const TCloseAtEnd closing{Port};
  Port.OpenPort();
  EXPECT_FALSE(Port.ThreadCreated());
  Pty.Send("abc");
  ASSERT_TRUE(WaitFor([&] { return Port.BytesWaiting() == 3; }));
  std::string text;
  EXPECT_EQ(Port.ReadString(text, 10), 3);
  EXPECT_EQ(text, "abc");
  // Draining whatever is queued shows that no event was handed to the dispatcher.
  Dispatcher->ProcessPending();
  EXPECT_EQ(events, 0);
}

// With smNone the handler runs directly on the event thread, so no pumping is needed and the
// shared values are atomics.
TEST_F(EventSerialTest, SmNoneRunsHandlersOnTheEventThread) {
  Port.SetSyncMethod(smNone);
  std::atomic<bool> onOtherThread{false};
  std::atomic<int> total{0};
  const auto testThread = std::this_thread::get_id();
  Port.OnRxChar = [&](TCustomEventSerial*, int32_t count) {
    onOtherThread = std::this_thread::get_id() != testThread;
    std::string text;
    total += Port.ReadString(text, count);
  };
  const TCloseAtEnd closing{Port};
  Port.OpenPort();
  Pty.Send("abcd");
  ASSERT_TRUE(WaitFor([&] { return total == 4; }));
  EXPECT_TRUE(onOtherThread);
  Port.ClosePort();  // before the handler's variables go
}

// smDisableEvents keeps the port readable but drops every event. The 50 ms sleep gives a stray
// event time to be queued before the dispatcher is drained.
TEST_F(EventSerialTest, DisabledEventsDeliverNothing) {
  Port.SetSyncMethod(smDisableEvents);
  std::atomic<int> events{0};
  Port.OnRxChar = [&](TCustomEventSerial*, int32_t) { ++events; };
  const TCloseAtEnd closing{Port};
  Port.OpenPort();
  Pty.Send("abc");
  ASSERT_TRUE(WaitFor([&] { return Port.BytesWaiting() == 3; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Dispatcher->ProcessPending();
  EXPECT_EQ(events, 0);
  Port.ClosePort();
}

// An exception from a handler stops delivery, so the second byte, watched for 100 ms, brings no
// further call.
TEST_F(EventSerialTest, AFailingHandlerEndsDelivery) {
  Port.SetSyncMethod(smNone);
  std::atomic<int> calls{0};
  Port.OnRxChar = [&](TCustomEventSerial*, int32_t) {
    ++calls;
    throw std::runtime_error("handler failed");
  };
  const TCloseAtEnd closing{Port};
  Port.OpenPort();
  Pty.Send("a");
  ASSERT_TRUE(WaitFor([&] { return calls == 1; }));
  Pty.Send("b");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(calls, 1);
  Port.ClosePort();  // the ended thread is still joined cleanly
}

// Setting the SyncMethod the port already has is accepted while open. A different one throws
// EEventSerial code 14 naming the port path, and the old value stays.
TEST_F(EventSerialTest, SyncMethodCannotChangeWhileOpen) {
  const TCloseAtEnd closing{Port};
  Port.OpenPort();
  EXPECT_NO_THROW(Port.SetSyncMethod(smThreadSync));
  try {
    Port.SetSyncMethod(smNone);
    FAIL() << "changed while open";
  } catch (const EEventSerial& e) {
    EXPECT_EQ(e.Code, 14);
    EXPECT_EQ(std::string(e.what()), Pty.SlavePath() + " Error: Cannot set property while connected");
  }
  EXPECT_EQ(Port.SyncMethod(), smThreadSync);
}

// Setting the same port while open does nothing, while a different one reopens, firing OnAfterOpen
// again. A handler assigned after opening still receives data from the new pair.
TEST_F(EventSerialTest, ChangingPortWhileOpenReopensOnTheNewLine) {
  int opens = 0;
  Port.OnAfterOpen = [&](TCustomEventSerial*) { ++opens; };
  const TCloseAtEnd closing{Port};
  Port.OpenPort();
  Port.SetPort(Pty.SlavePath());
  EXPECT_EQ(opens, 1);
  TPtyPair other;
  Port.SetPort(other.SlavePath());
  EXPECT_EQ(opens, 2);
  EXPECT_TRUE(Port.Connected());
  std::string received;
  Port.OnRxChar = [&](TCustomEventSerial*, int32_t count) {
    std::string text;
    Port.ReadString(text, count);
    received += text;
  };
  other.Send("new line");
  ASSERT_TRUE(PumpUntil(*Dispatcher, [&] { return received == "new line"; }));
  Port.ClosePort();
}

// With every time-out 0 from SetUp, the first read blocks across three pieces sent 40 ms apart
// until all 5 bytes are in. The try keeps a throw from skipping sender.join, which would leave a
// joinable std::thread to be destroyed and end the process.
TEST_F(EventSerialTest, ReadTimeOutsFollowTheDriverRules) {
  Port.SetEvents({});
  const TCloseAtEnd closing{Port};
  Port.OpenPort();
  // All read time-outs 0: the read waits for the whole count.
  std::thread sender([&] {
    for (const char* piece : {"ab", "cd", "e"}) {
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
      Pty.Send(piece);
    }
  });
  std::string text;
  try {
    EXPECT_EQ(Port.ReadString(text, 5), 5);
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  sender.join();
  EXPECT_EQ(text, "abcde");
  // A total of 100 ms with nothing arriving gives what came: nothing.
  TEventTimeouts bounded;
  bounded.SetReadInterval(0);
  bounded.SetReadTotalConstant(100);
  Port.SetTimeouts(bounded);
  const auto start = TClock::now();
  EXPECT_EQ(Port.ReadString(text, 5), 0);
  // Only ReadTotalConstant bounds this read, and the 500 ms ceiling shows it does not wait much
  // past 100 ms.
  EXPECT_GE(ElapsedMs(start), 95);
  EXPECT_LT(ElapsedMs(start), 500);
}

// ClosePort must wake the event thread from its wait rather than wait for data to arrive; 200 ms
// is the bound.
TEST_F(EventSerialTest, CloseEndsABlockedEventThreadQuickly) {
  const TCloseAtEnd closing{Port};
  Port.OpenPort();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the thread sits in poll()
  const auto start = TClock::now();
  Port.ClosePort();
  EXPECT_LT(ElapsedMs(start), 200);
}

// The event thread is held waiting on the OnRxChar call that nobody pumps, yet ClosePort must
// still return within 200 ms. The queued call, run afterwards, must see the closed port and skip
// the handler.
TEST_F(EventSerialTest, CloseNeverWaitsForAUserInterfaceThreadThatIsNotPumping) {
  std::atomic<int> calls{0};
  Port.OnRxChar = [&](TCustomEventSerial*, int32_t) { ++calls; };
  const TCloseAtEnd closing{Port};
  Port.OpenPort();
  Pty.Send("x");  // the event thread hands the event over and waits for it
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const auto start = TClock::now();
  Port.ClosePort();
  EXPECT_LT(ElapsedMs(start), 200);
  Dispatcher->ProcessPending();  // the handed-over call finds the port closed
  EXPECT_EQ(calls, 0);
}

// Once the slave loses its peer, the event thread must not loop on the condition: the process may
// use under 30 ms of CPU time over 300 ms, and closing must still be quick.
TEST_F(EventSerialTest, CloseAfterTheFarEndVanishedIsCleanAndNothingSpins) {
  const TCloseAtEnd closing{Port};
  Port.OpenPort();
  Pty.CloseMaster();
  const double cpuBefore = test::ProcessCpuMs();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_LT(test::ProcessCpuMs() - cpuBefore, 30.0);
  const auto start = TClock::now();
  Port.ClosePort();
  EXPECT_LT(ElapsedMs(start), 200);
  EXPECT_FALSE(Port.Connected());
}

TEST_F(EventSerialTest, UnreadBytesRaiseRx80FullOnceAndNothingSpins) {
  Port.Buffer().SetInputSize(10);  // 80 % is 8 bytes
  std::vector<int32_t> counts;
  int full = 0;
  Port.OnRxChar = [&](TCustomEventSerial*, int32_t count) { counts.push_back(count); };  // reads nothing
  Port.OnRx80Full = [&](TCustomEventSerial*) { ++full; };
  const TCloseAtEnd closing{Port};
  Port.OpenPort();
  Pty.Send("12345");
  // The first OnRxChar leaves 5 bytes unread. The next 200 ms must bring no repeat event and
  // little CPU use, so data that was already reported is not signalled again.
  ASSERT_TRUE(PumpUntil(*Dispatcher, [&] { return !counts.empty(); }));
  const double cpuBefore = test::ProcessCpuMs();
  Dispatcher->WaitAndProcess(200);  // the bytes sit unread: no new event
  EXPECT_EQ(counts.size(), 1u);
  EXPECT_LT(test::ProcessCpuMs() - cpuBefore, 30.0);
  // 9 unread bytes exceed 80 % of 10, so OnRx80Full fires and OnRxChar reports the whole unread
  // count of 9. The tenth byte brings OnRxChar with 10 but no second OnRx80Full.
  Pty.Send("6789");
  ASSERT_TRUE(PumpUntil(*Dispatcher, [&] { return full == 1; }));
  EXPECT_EQ(counts.back(), 9);
  Pty.Send("0");
  ASSERT_TRUE(PumpUntil(*Dispatcher, [&] { return counts.back() == 10; }));
  EXPECT_EQ(full, 1);
}

// Between BeginLoading and Loaded, SetConnected(true) is only stored; Loaded then opens the port
// and starts the thread. SetConnected(false) afterwards closes it.
TEST_F(EventSerialTest, LoadingStoresConnectedAndOpensWhenLoaded) {
  Port.BeginLoading();
  Port.SetConnected(true);
  EXPECT_FALSE(Port.ThreadCreated());
  Port.Loaded();
  EXPECT_TRUE(Port.Connected());
  EXPECT_TRUE(Port.ThreadCreated());
  Port.SetConnected(false);
  EXPECT_FALSE(Port.Connected());
}

// ---- Modem lines, line errors and settings through the seam --------------------------------

class RecordingSystem : public test::TInjectingSystem {
 public:
  // Logs each settings set under FRecordMutex, then forwards it to TInjectingSystem so the line is
  // still configured.
  int SetLineSettings(int fd, const TSerialLineSettings& settings) override {
    {
      std::lock_guard lock(FRecordMutex);
      Applied.push_back(settings);
    }
    return TInjectingSystem::SetLineSettings(fd, settings);
  }
  std::vector<TSerialLineSettings> Applied;
  std::mutex FRecordMutex;
};

class RecordingEventSerial : public TEventSerial {
 public:
  using TEventSerial::TEventSerial;
  // Logs the code of every message the port handles, then lets TEventSerial act on it.
  void MessageHandler(uint32_t code) override {
    Codes.push_back(code);
    TEventSerial::MessageHandler(code);
  }
  std::vector<uint32_t> Codes;  // user-interface thread only
};

class EventSerialSeamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Port.SetDispatcher(Dispatcher);
    Port.SetPort(Pty.SlavePath());
  }

  TPtyPair Pty;
  std::shared_ptr<RecordingSystem> System = std::make_shared<RecordingSystem>();
  std::shared_ptr<TPlainDispatcher> Dispatcher = std::make_shared<TPlainDispatcher>();
  // Port is built on System, so all its system calls go through the recording seam. It is declared
  // after System and Dispatcher, so it is destroyed before both.
  RecordingEventSerial Port{System};
};

// With CTS and RLSD up, opening reports every modem line after OnAfterOpen (DSR as off), and
// closing reports all three as off before OnBeforeClose.
TEST_F(EventSerialSeamTest, OpenAndCloseReportTheModemLinesAroundTheirEvents) {
  System->SetModem(KModemCTS | KModemRLSD);
  std::vector<std::string> log;
  Port.OnAfterOpen = [&](TCustomEventSerial*) { log.push_back("AfterOpen"); };
  Port.OnBeforeClose = [&](TCustomEventSerial*) { log.push_back("BeforeClose"); };
  Port.OnCTSChange = [&](TCustomEventSerial*, bool on) {
    log.push_back(std::string("CTS ") + (on ? "on" : "off"));
  };
  Port.OnDSRChange = [&](TCustomEventSerial*, bool on) {
    log.push_back(std::string("DSR ") + (on ? "on" : "off"));
  };
  Port.OnRLSDChange = [&](TCustomEventSerial*, bool on) {
    log.push_back(std::string("CD ") + (on ? "on" : "off"));
  };
  const TCloseAtEnd closing{Port};
  Port.OpenPort();
  Port.ClosePort();
  const std::vector<std::string> expected = {"AfterOpen", "CTS on",  "DSR off", "CD on",
                                             "CTS off",   "DSR off", "CD off",  "BeforeClose"};
  EXPECT_EQ(log, expected);
}

// With smWindowSync each event arrives as a message code. Raising Ring alone posts only 256, the
// 0x0100 that MaskToEvents maps to evRing, and raising RLSD afterwards posts only 32, the 0x0020
// mapped to evRLSD; the unchanged lines post nothing.
TEST_F(EventSerialSeamTest, WindowSyncSendsOnlyTheMessagesOfTheEventsThatHappened) {
  Port.SetSyncMethod(smWindowSync);
  int rings = 0;
  std::vector<bool> carrier;
  Port.OnRing = [&](TCustomEventSerial*) { ++rings; };
  Port.OnRLSDChange = [&](TCustomEventSerial*, bool on) { carrier.push_back(on); };
  const TCloseAtEnd closing{Port};
  Port.OpenPort();
  // Drops the carrier report made while opening.
  carrier.clear();
  // Each line change is made only after WaitForModemWaiter returns, so the event thread is already
  // watching when it happens.
  System->WaitForModemWaiter();
  System->SetModem(KModemCTS | KModemDSR | KModemRing);
  ASSERT_TRUE(PumpUntil(*Dispatcher, [&] { return rings == 1; }));
  EXPECT_EQ(Port.Codes, std::vector<uint32_t>{256});
  Port.Codes.clear();
  System->WaitForModemWaiter();
  System->SetModem(KModemCTS | KModemDSR | KModemRing | KModemRLSD);
  ASSERT_TRUE(PumpUntil(*Dispatcher, [&] { return !carrier.empty(); }));
  EXPECT_EQ(Port.Codes, std::vector<uint32_t>{32});
  EXPECT_EQ(carrier, std::vector<bool>{true});
  Port.ClosePort();
}

// AddErrors scripts the error counts that the next sent byte brings out. The first set reports
// ceFrame only, because parity is left out while Parity().Check() is false; after SetCheck(true)
// the second reports ceOverrun with ceRxParity.
TEST_F(EventSerialSeamTest, LineErrorsReportParityOnlyWhenChecked) {
  std::vector<TSerialErrors> reported;
  Port.OnError = [&](TCustomEventSerial*, TSerialErrors errors) { reported.push_back(errors); };
  Port.OnRxChar = [&](TCustomEventSerial*, int32_t count) {
    std::string text;
    Port.ReadString(text, count);
  };
  const TCloseAtEnd closing{Port};
  Port.OpenPort();
  System->AddErrors(1, 0, 1, 0, 0);
  Pty.Send("x");
  ASSERT_TRUE(PumpUntil(*Dispatcher, [&] { return reported.size() == 1; }));
  EXPECT_EQ(reported[0], TSerialErrors{ceFrame});

  Port.Parity().SetCheck(true);
  System->AddErrors(0, 1, 1, 0, 0);
  Pty.Send("y");
  ASSERT_TRUE(PumpUntil(*Dispatcher, [&] { return reported.size() == 2; }));
  EXPECT_EQ(reported[1], (TSerialErrors{ceOverrun, ceRxParity}));
  Port.ClosePort();
}

// Before opening, setters only store their values, and OpenPort applies them once (19200, 7 bits).
// While open, each setter applies the full set at once, and reaching six applications in all shows
// that the SetCustomBaudRate and SetBaudRate(brCustom) pair adds only one.
TEST_F(EventSerialSeamTest, SettingsReachTheOpenLineAtOnceAndOnlyStoreWhileClosed) {
  Port.SetBaudRate(br19200);
  Port.SetDataBits(dbSeven);
  EXPECT_TRUE(System->Applied.empty());
  const TCloseAtEnd closing{Port};
  Port.OpenPort();
  ASSERT_EQ(System->Applied.size(), 1u);
  EXPECT_EQ(System->Applied.back().BaudRate, 19200u);
  EXPECT_EQ(System->Applied.back().DataBits, 7);
  Port.Parity().SetBits(prSpace);
  EXPECT_EQ(System->Applied.back().Parity, 4);
  Port.FlowControl().SetFlowControl(fcHardware);
  EXPECT_TRUE(System->Applied.back().HardwareFlow);
  Port.SetCustomBaudRate(31250);
  Port.SetBaudRate(brCustom);
  EXPECT_EQ(System->Applied.back().BaudRate, 31250u);
  Port.SetStopBits(sbTwoStopBits);
  EXPECT_EQ(System->Applied.back().StopBits, 2);
  EXPECT_EQ(System->Applied.size(), 6u);
}

// ---- Persistence -------------------------------------------------------------------------------

TEST(EventSerialPersistence, IniSettingsRoundTripInTheirTexts) {
  // With every stored-property group enabled, StoreIniSettings writes one section named after the
  // component, with CRLF line ends. The inner scope ends the TIniFile before the text is read
  // back.
  test::TTempDir dir;
  TEventSerial source;
  source.SetName("EventSerial1");
  source.SetStoredProps({spBasic, spFlowControl, spBuffer, spTimeouts, spParity, spOthers});
  source.SetPort("COM3");
  source.SetBaudRate(brCustom);
  source.SetCustomBaudRate(31250);
  source.SetDataBits(dbSeven);
  source.SetStopBits(sbTwoStopBits);
  source.Parity().SetBits(prEven);
  source.Parity().SetCheck(true);
  source.Parity().SetReplaceChar('?');
  source.SetEventChar(13);
  source.SetDiscardNull(true);
  source.Buffer().SetInputSize(4096);
  source.Timeouts().SetReadInterval(25);
  source.FlowControl().SetFlowControl(fcSoftware);
  source.FlowControl().SetControlDTR(dtrHandshake);
  {
    TIniFile ini(dir / "port.ini");
    source.StoreIniSettings(ini);
  }
  const std::string text = dir.Read("port.ini");
  // Values are written as texts: brCustom as "Custom" with the rate under its own key, booleans as
  // Yes, and characters as CharToStr gives them (13 → "#13"). XonChar, never set here, still
  // appears.
  for (const char* line :
       {"[EventSerial1]\r\n", "Port=COM3\r\n", "BaudRate=Custom\r\n", "CustomBaudRate=31250\r\n",
        "StopBits=2\r\n", "DataBits=7\r\n", "Parity=Even\r\n", "FlowControl=Software\r\n",
        "EventChar=#13\r\n", "DiscardNull=Yes\r\n", "Parity.Check=Yes\r\n", "Parity.ReplaceChar=?\r\n",
        "Buffer.InputSize=4096\r\n", "Timeouts.ReadInterval=25\r\n", "FlowControl.ControlDTR=Handshake\r\n",
        "FlowControl.XonChar=#17\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;

  // A port given the same name and groups must rebuild every value from the file.
  TEventSerial target;
  target.SetName("EventSerial1");
  target.SetStoredProps(source.StoredProps());
  target.LoadIniSettings(TIniFile(dir / "port.ini"));
  EXPECT_EQ(target.Port(), "COM3");
  EXPECT_EQ(target.BaudRate(), brCustom);
  EXPECT_EQ(target.CustomBaudRate(), 31250);
  EXPECT_EQ(target.DataBits(), dbSeven);
  EXPECT_EQ(target.StopBits(), sbTwoStopBits);
  EXPECT_EQ(target.Parity().Bits(), prEven);
  EXPECT_TRUE(target.Parity().Check());
  EXPECT_EQ(target.Parity().ReplaceChar(), '?');
  EXPECT_EQ(target.EventChar(), 13);
  EXPECT_TRUE(target.DiscardNull());
  EXPECT_EQ(target.Buffer().InputSize(), 4096);
  EXPECT_EQ(target.Timeouts().ReadInterval(), 25);
  EXPECT_EQ(target.FlowControl().FlowControl(), fcSoftware);
  EXPECT_EQ(target.FlowControl().ControlDTR(), dtrHandshake);

  // Only the basic group by default.
  TEventSerial basic;
  basic.SetName("Other");
  TIniFile ini(dir / "basic.ini");
  basic.StoreIniSettings(ini);
  EXPECT_EQ(dir.Read("basic.ini"),
            "[Other]\r\nPort=COM1\r\nBaudRate=9600\r\nStopBits=1\r\nDataBits=8\r\nParity=None\r\n"
            "FlowControl=None\r\n\r\n");
}

// 4294967296 is 2^32, 4294968320 is larger still, and -2147483649 is one below the 32-bit minimum;
// "12x" has trailing text. Each of these leaves the setting as it was, while 2147483647, the
// 32-bit maximum, is taken.
TEST(EventSerialPersistence, ANumberThatIsNoneOrOutOfRangeKeepsTheSetting) {
  test::TTempDir dir;
  dir.Write("port.ini",
            "[EventSerial1]\r\nBaudRate=Custom\r\nCustomBaudRate=4294967296\r\n"
            "Buffer.InputSize=4294968320\r\nBuffer.OutputSize=-2147483649\r\n"
            "Timeouts.ReadTotalConstant=12x\r\nTimeouts.WriteTotalConstant=2147483647\r\n");
  TEventSerial port;
  port.SetName("EventSerial1");
  port.SetStoredProps({spBasic, spBuffer, spTimeouts});
  port.LoadIniSettings(TIniFile(dir / "port.ini"));
  EXPECT_EQ(port.CustomBaudRate(), 9600);
  EXPECT_EQ(port.Buffer().InputSize(), 1024);
  EXPECT_EQ(port.Buffer().OutputSize(), 1024);
  EXPECT_EQ(port.Timeouts().ReadTotalConstant(), 0);
  EXPECT_EQ(port.Timeouts().WriteTotalConstant(), 2147483647);
}

}  // namespace
}  // namespace pdvconf
