/*
 * Exercises the blocking serial port against a pseudo-terminal pair: the port connects to the
 * slave side, and each test speaks to it through the master with Send and Receive. Failures are
 * stored in LastError, or thrown as ESerialError once SetRaiseExcept(true) is set. Codes from 9992
 * up belong to the port itself, and lower ones are OS errno values. Reads draw first on the line
 * buffer that the port keeps between calls, and terminated or exact-length reads that fail leave
 * their bytes there. A TInjectingSystem seam lets tests set modem line bits and line error
 * counters.
 */
#include "serial/blocking/BlockingSerial.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <thread>
#include <vector>

#include "serial/PtyPair.h"
#include "serial/SerialSeam.h"
#include "serial/system/SerialHint.h"
#include "serial/system/SerialSystem.h"
#include "support/ProcessLocale.h"
#include "support/TempDir.h"
#include "util/Cp1252.h"

namespace pdvconf {
namespace {

using test::ElapsedMs;
using test::TPtyPair;
using TClock = std::chrono::steady_clock;

class BlockingSerialTest : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp stops the test before its body runs against a closed port.
  void SetUp() override {
    Port.Connect(Pty.SlavePath());
    ASSERT_EQ(Port.LastError(), 0) << Port.LastErrorText();
    ASSERT_TRUE(Port.InstanceActive());
  }

  // Pty is declared before Port, so Port is destroyed first and releases its line while the
  // pseudo-terminal still exists.
  TPtyPair Pty;
  TBlockingSerial Port;
};

// ---- Names and opening --------------------------------------------------------

struct TNameCase {
  const char* Name;
  // COM names map to zero-based numbers (COM300 gives 299), /dev/ttyS paths keep the number as
  // written, and -1 means no number was found.
  int32_t PortNumber;
  const char* Device;
};

class PortNameTest : public ::testing::TestWithParam<TNameCase> {};

TEST_P(PortNameTest, MapsNameToPortNumberAndDevice) {
  const TNameCase& c = GetParam();
  TBlockingSerial port;
  // None of these high-numbered devices exists, so each Connect fails with ENOENT. The mapped
  // device name still shows through DeviceName.
  port.Connect(c.Name);  // none of these devices exists here
  EXPECT_EQ(port.DeviceName(), c.Device);
  EXPECT_FALSE(port.InstanceActive());
  EXPECT_EQ(port.LastError(), ENOENT);
  EXPECT_EQ(port.LastErrorText(), std::strerror(ENOENT));
  port.ParsePortName(c.Name);
  EXPECT_EQ(port.PortNumber(), c.PortNumber);
}

// "\\\\.\\COM312" is the escaped form of \\.\COM312, and its prefix is ignored. A /dev/ttyS path
// with no number gives -2, and that -2 ends up in the device name. Other unparsable names stay as
// written.
INSTANTIATE_TEST_SUITE_P(Names, PortNameTest,
                         ::testing::Values(TNameCase{"COM300", 299, "/dev/ttyS299"},
                                           TNameCase{"com310", 309, "/dev/ttyS309"},
                                           TNameCase{"\\\\.\\COM312", 311, "/dev/ttyS311"},
                                           TNameCase{"/dev/ttyS301", 301, "/dev/ttyS301"},
                                           TNameCase{"COMX", -1, "COMX"}, TNameCase{"COM", -1, "COM"},
                                           TNameCase{"/dev/ttySX", -2, "/dev/ttyS-2"},
                                           TNameCase{"/no/such/line", -1, "/no/such/line"}));

TEST_F(BlockingSerialTest, SecondConnectFailsAndLeavesThePortOpen) {
  // Keeping the handle lets the test show that the failed second Connect left the first descriptor
  // in use, and the write proves that the descriptor still works.
  const uint32_t handle = Port.Handle();
  Port.Connect(Pty.SlavePath());
  EXPECT_EQ(Port.LastError(), 9992);
  EXPECT_EQ(Port.LastErrorText(), "Instance already in use");
  EXPECT_EQ(Port.Handle(), handle);
  Port.WriteText("still open");
  EXPECT_EQ(Pty.Receive(10, 1000), "still open");
}

TEST(BlockingSerialOpen, PortIsExclusiveAndFreedWhenItsHolderIsKilled) {
  TPtyPair pty;
  // Another program holds the line.
  int ready[2];
  // The pipe lets the child report that it holds the line before the parent tries to open it, so
  // the EBUSY check does not race the child.
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    TBlockingSerial holder;
    holder.Connect(pty.SlavePath());
    const char ok = holder.InstanceActive() ? '1' : '0';
    (void)!::write(ready[1], &ok, 1);
    // The child never returns into the test framework and waits in pause until SIGKILL.
    for (;;) ::pause();
  }
  char ok = 0;
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, '1');

  TBlockingSerial port;
  port.SetRaiseExcept(true);
  try {
    // With exceptions on, the busy line arrives as ESerialError carrying EBUSY and the OS text,
    // and the port is left with no handle.
    port.Connect(pty.SlavePath());
    FAIL() << "a held port opened";
  } catch (const ESerialError& e) {
    EXPECT_EQ(e.Code, EBUSY);
    EXPECT_EQ(e.Description, std::strerror(EBUSY));
  }
  EXPECT_FALSE(port.InstanceActive());
  EXPECT_EQ(port.Handle(), TBlockingSerial::KInvalidHandle);

  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  // Once the holder is killed and reaped, its hold on the line ends with its process, and the same
  // port object now opens.
  port.Connect(pty.SlavePath());
  EXPECT_TRUE(port.InstanceActive());
}

TEST(BlockingSerialOpen, PathThatIsNoSerialLineFailsWithTheOsError) {
  test::TTempDir dir;
  const auto file = dir.Write("plain.bin", "x");
  struct TCase {
    std::string Path;
    int Errno;
  };
  // Under a user's locale too the texts are the OS's English ones, never
  // UTF-8 bytes inside the system's CP1252 texts.
  test::TProcessLocale portuguese("pt_BR.UTF-8");
  // A plain file fails with ENOTTY and a directory with EISDIR. Their texts are compared as the
  // English OS texts even under the Portuguese locale set above.
  for (const TCase& c : {TCase{file.string(), ENOTTY}, TCase{dir.Path().string(), EISDIR}}) {
    TBlockingSerial port;
    port.Connect(c.Path);
    EXPECT_EQ(port.LastError(), c.Errno) << c.Path;
    EXPECT_EQ(port.LastErrorText(), c.Errno == ENOTTY ? "Inappropriate ioctl for device" : "Is a directory");
    EXPECT_FALSE(port.InstanceActive());
  }
}

TEST(SerialAccessHint, FollowsARefusedPermissionOnly) {
  const std::string hint("Para usar a porta serial, o usuário precisa fazer parte do grupo dialout."_cp);
  EXPECT_EQ(SerialAccessHint(EACCES), hint);
  EXPECT_EQ(SerialAccessHint(EPERM), hint);
  // Only EACCES and EPERM get the hint. Success, a missing device, a busy line and the port's
  // time-out code give an empty hint.
  for (const int other : {0, ENOENT, EBUSY, KErrTimeout}) EXPECT_EQ(SerialAccessHint(other), "") << other;
  // WithSerialHint adds the hint on a new line only when SerialAccessHint gives one, and otherwise
  // returns the message unchanged.
  EXPECT_EQ(WithSerialHint("Communication error 13: Permission denied", EACCES),
            "Communication error 13: Permission denied\n" + hint);
  EXPECT_EQ(WithSerialHint("Communication error 2: No such file or directory", ENOENT),
            "Communication error 2: No such file or directory");
}

TEST(BlockingSerialClosed, TransfersFailWithNotConnected) {
  TBlockingSerial port;
  char buffer[4];
  std::vector<std::function<void()>> transfers = {
      [&] { EXPECT_EQ(port.WriteBuffer("ab", 2), 0); },
      [&] { port.WriteText("ab"); },
      [&] { EXPECT_EQ(port.ReadBuffer(buffer, 4), 0); },
      [&] { EXPECT_EQ(port.ReadBufferTimed(buffer, 4, 10), 0); },
      [&] { EXPECT_EQ(port.ReadText(4, 10), ""); },
      [&] { EXPECT_EQ(port.ReadPacket(10), ""); },
      [&] { EXPECT_EQ(port.ReadByte(10), 0); },
      [&] { EXPECT_EQ(port.ReadTerminated(10, "\r"), ""); },
  };
  for (auto& transfer : transfers) {
    // Each transfer runs twice: once silent, where only the stored code shows the failure, and
    // once with exceptions on, where the same code is thrown.
    port.SetRaiseExcept(false);
    // The error is cleared before each silent run, so a 9994 found afterwards was set by this
    // transfer and not left over from the last one.
    port.SetError(0);
    transfer();
    EXPECT_EQ(port.LastError(), 9994);
    port.SetRaiseExcept(true);
    try {
      transfer();
      ADD_FAILURE() << "no exception";
    } catch (const ESerialError& e) {
      EXPECT_EQ(e.Code, 9994);
      // what() is built as "Communication error", the code, a colon and the description.
      EXPECT_STREQ(e.what(), "Communication error 9994: Instance not yet connected");
    }
  }
}

TEST(BlockingSerialClosed, CloseOnAClosedObjectOnlyResetsAndReports) {
  std::vector<TSerialStatusReason> reasons;  // outlives the port, whose destruction reports too
  TBlockingSerial port;
  port.SetOnStatus([&](TBlockingSerial* sender, TSerialStatusReason reason, const std::string&) {
    EXPECT_EQ(sender, &port);
    reasons.push_back(reason);
  });
  // A preset error proves that closing a closed port clears it and resets the port number to -1,
  // and still reports srSerialClose exactly once.
  port.SetError(9997);
  port.CloseSerial();
  EXPECT_EQ(port.LastError(), 0);
  EXPECT_EQ(port.PortNumber(), -1);
  EXPECT_EQ(reasons, std::vector<TSerialStatusReason>{srSerialClose});
}

TEST(BlockingSerialStatus, HookReportsOpenTransfersAndClose) {
  TPtyPair pty;
  std::vector<std::pair<TSerialStatusReason, std::string>> calls;
  TBlockingSerial port;
  port.SetOnStatus([&](TBlockingSerial*, TSerialStatusReason reason, const std::string& value) {
    calls.emplace_back(reason, value);
  });
  port.Connect(pty.SlavePath());
  port.WriteText("abc");
  // The far end sends after a delay, so the read has to wait, and the hook sees srCanRead before
  // srReadCount.
  std::thread farEnd([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the read waits for it
    pty.Send("xy");
  });
  EXPECT_EQ(port.ReadPacket(1000), "xy");
  farEnd.join();
  port.CloseSerial();
  // Removing the hook before the comparison keeps the port's destruction from adding a sixth
  // entry.
  port.SetOnStatus(nullptr);
  // Connect and close report the device path. Write and read counts are reported as decimal text,
  // and srCanRead carries an empty value.
  const std::vector<std::pair<TSerialStatusReason, std::string>> expected = {
      {srConnect, pty.SlavePath()},
      {srWriteCount, "3"},
      {srCanRead, ""},
      {srReadCount, "2"},
      {srSerialClose, pty.SlavePath()}};
  EXPECT_EQ(calls, expected);
}

// ---- Reading -------------------------------------------------------------------

TEST_F(BlockingSerialTest, ReadPacketHandsOutTheLineBufferFirst) {
  Port.SetLineBuffer("kept");
  Pty.Send("new");
  // A non-empty line buffer is handed out alone, and the bytes waiting on the line come only with
  // the next read.
  EXPECT_EQ(Port.ReadPacket(100), "kept");
  EXPECT_EQ(Port.ReadPacket(500), "new");
}

TEST_F(BlockingSerialTest, ReadTerminatedLeavesTheRestInTheLineBuffer) {
  Pty.Send("12.345\r99");
  // The terminator is dropped, and the bytes after it stay in the line buffer for the next read.
  EXPECT_EQ(Port.ReadTerminated(500, "\r"), "12.345");
  EXPECT_EQ(Port.LineBuffer(), "99");
  EXPECT_EQ(Port.ReadPacket(500), "99");
}

TEST_F(BlockingSerialTest, ReadTerminatedGathersALineSentInPieces) {
  std::thread sender([&] {
    for (const char* piece : {"AB", "CD", "E\r\nF"}) {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      Pty.Send(piece);
    }
  });
  // The "\r\n" terminator is found only after three arrivals, and the "F" sent after it stays
  // buffered.
  EXPECT_EQ(Port.ReadTerminated(500, "\r\n"), "ABCDE");
  sender.join();
  EXPECT_EQ(Port.LineBuffer(), "F");
}

TEST_F(BlockingSerialTest, ConvertedLineEndsSplitOverReadsGiveNoEmptyLine) {
  // With conversion on, CR, LF, CRLF and LFCR each end one line. A CR that ends one arrival sets
  // LastCR, so an LF at the start of the next arrival is dropped and no empty line appears.
  Port.SetConvertLineEnd(true);
  Pty.Send("ab\r");
  EXPECT_EQ(Port.ReadLine(500), "ab");
  EXPECT_TRUE(Port.LastCR());
  Pty.Send("\ncd\r\n");
  EXPECT_EQ(Port.ReadLine(500), "cd");
  Pty.Send("ef\n\rgh\n");
  EXPECT_EQ(Port.ReadLine(500), "ef");
  EXPECT_EQ(Port.ReadLine(500), "gh");
  EXPECT_EQ(Port.LastError(), 0);
}

TEST_F(BlockingSerialTest, EmptyTerminatorReturnsAtOnce) {
  Port.SetLineBuffer("xyz");
  const auto start = TClock::now();
  // An empty terminator returns at once, well under the 2000 ms time-out, and leaves the buffered
  // "xyz" untouched.
  EXPECT_EQ(Port.ReadTerminated(2000, ""), "");
  EXPECT_LT(ElapsedMs(start), 500);
  EXPECT_EQ(Port.LineBuffer(), "xyz");
}

TEST_F(BlockingSerialTest, LineLongerThanMaxLineLengthFailsAndKeepsTheBytes) {
  Port.SetMaxLineLength(10);
  Pty.Send("123456789012");
  // The pause lets all twelve bytes arrive before the read, so the read sees them together.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The twelve bytes exceed the limit of 10, so the read fails with 9996 instead of waiting for a
  // terminator, and keeps every byte.
  EXPECT_EQ(Port.ReadTerminated(500, "\r"), "");
  EXPECT_EQ(Port.LastError(), 9996);
  EXPECT_EQ(Port.LineBuffer(), "123456789012");
}

TEST_F(BlockingSerialTest, TimeOutOfATerminatedReadKeepsThePartialLine) {
  Port.SetRaiseExcept(true);
  Pty.Send("partial");
  try {
    Port.ReadTerminated(200, "\r");
    FAIL() << "no time-out";
  } catch (const ESerialError& e) {
    // 9997 is the port's time-out code, and the partial line stays buffered.
    EXPECT_EQ(e.Code, 9997);
  }
  EXPECT_EQ(Port.LineBuffer(), "partial");
}

// A device that keeps sending without ever sending the terminator (a wrong
// baud rate is enough) must not hold a terminated read beyond its time-out,
// nor make its line grow without bound.
TEST_F(BlockingSerialTest, ATerminatedReadEndsWithinItsTimeOutWhileBytesKeepComing) {
  Port.SetRaiseExcept(true);
  std::atomic<bool> stop{false};
  std::thread sender([&] {
    for (int i = 0; i < 150 && !stop; ++i) {
      Pty.Send("x");
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  const auto start = TClock::now();
  int32_t code = 0;
  try {
    // A byte arrives every 20 ms, yet the 300 ms deadline still holds, so arrivals do not restart
    // the wait. The 290 to 700 ms window leaves room for scheduling.
    Port.ReadTerminated(300, "\r");
  } catch (const ESerialError& e) {
    code = e.Code;
  }
  const long elapsed = ElapsedMs(start);
  stop = true;
  sender.join();
  EXPECT_EQ(code, 9997);
  EXPECT_GE(elapsed, 290);
  EXPECT_LT(elapsed, 700);
  EXPECT_FALSE(Port.LineBuffer().empty());  // the bytes stay for the next read
  // Only the x's were buffered, so nothing besides the sent bytes reached the line buffer.
  EXPECT_EQ(Port.LineBuffer().find_first_not_of('x'), std::string::npos);
}

TEST_F(BlockingSerialTest, ALineWithoutTerminatorStopsAtTheBuiltInLimit) {
  std::atomic<bool> stop{false};
  std::atomic<bool> done{false};
  std::thread sender([&] {
    // The sender pushes four times the built-in limit in 1024-byte blocks. The read must stop with
    // 9996 long before its 20 s time-out, at most one 64 KiB read beyond the limit.
    for (std::size_t sent = 0; sent < 4 * TBlockingSerial::KDefaultMaxLineLength && !stop; sent += 1024)
      Pty.Send(std::string(1024, 'x'));
    done = true;
  });
  const auto start = TClock::now();
  EXPECT_EQ(Port.ReadTerminated(20000, "\r"), "");
  EXPECT_LT(ElapsedMs(start), 10000);
  EXPECT_EQ(Port.LastError(), 9996);
  EXPECT_GT(Port.LineBuffer().size(), TBlockingSerial::KDefaultMaxLineLength);
  EXPECT_LE(Port.LineBuffer().size(), TBlockingSerial::KDefaultMaxLineLength + 65536);
  stop = true;
  while (!done) Port.ReadPacket(10);  // takes what the sender is still pushing
  sender.join();
}

TEST_F(BlockingSerialTest, ARaisedExactLengthReadKeepsTheBytesItHadForTheNextRead) {
  Port.SetRaiseExcept(true);
  for (const bool interPacket : {true, false}) {
    SCOPED_TRACE(interPacket);
    // In both modes, a raised time-out on a 5-byte read keeps the 3 bytes it had. The next 5-byte
    // read joins them with "de" and empties the buffer.
    Port.SetInterPacketTimeout(interPacket);
    Pty.Send("abc");
    char buffer[5] = {};
    try {
      Port.ReadBufferTimed(buffer, 5, 200);
      FAIL() << "no time-out";
    } catch (const ESerialError& e) {
      EXPECT_EQ(e.Code, 9997);
    }
    EXPECT_EQ(Port.LineBuffer(), "abc");
    Pty.Send("de");
    EXPECT_EQ(Port.ReadText(5, 500), "abcde");
    EXPECT_EQ(Port.LineBuffer(), "");
  }
}

TEST_F(BlockingSerialTest, InterPacketTimeoutDecidesWhetherATricklingSenderIsFastEnough) {
  for (const bool interPacket : {true, false}) {
    SCOPED_TRACE(interPacket);
    // The earlier sender may push a sixth byte after its read ended, so Purge drops it before the
    // next round.
    Port.Purge();
    Port.SetInterPacketTimeout(interPacket);
    std::atomic<bool> stop{false};
    std::thread sender([&] {
      for (int i = 0; i < 6 && !stop; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Pty.Send(std::string(1, static_cast<char>('0' + i)));
      }
    });
    char buffer[5] = {};
    const auto start = TClock::now();
    const int32_t got = Port.ReadBufferTimed(buffer, 5, 300);
    const long elapsed = ElapsedMs(start);
    stop = true;
    sender.join();
    // With inter-packet timing, the 300 ms counts again from each byte, so bytes every 100 ms all
    // arrive and give "01234". Without it, 300 ms covers the whole read, which ends short with
    // 9997.
    if (interPacket) {
      EXPECT_EQ(got, 5);
      EXPECT_EQ(std::string(buffer, 5), "01234");
      EXPECT_EQ(Port.LastError(), 0);
    } else {
      EXPECT_LT(got, 5);
      EXPECT_EQ(Port.LastError(), 9997);
      EXPECT_GE(elapsed, 290);
      EXPECT_LT(elapsed, 480);
    }
  }
}

TEST_F(BlockingSerialTest, ReadPacketTimesOutWithoutSpinning) {
  const double cpuBefore = test::ProcessCpuMs();
  const auto start = TClock::now();
  EXPECT_EQ(Port.ReadPacket(300), "");
  const long elapsed = ElapsedMs(start);
  EXPECT_EQ(Port.LastError(), 9997);
  EXPECT_EQ(Port.LastErrorText(), "Timeout during operation");
  EXPECT_GE(elapsed, 290);
  // Using less than 50 ms of CPU over a 300 ms wait shows that the read sleeps rather than
  // looping.
  EXPECT_LT(test::ProcessCpuMs() - cpuBefore, 50.0);
}

TEST_F(BlockingSerialTest, HangUpWhileReadingIsAnErrorWithinTheTimeout) {
  std::thread farEnd([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Closing the master hangs up the slave, and the 3000 ms read must report an error within a
    // second.
    Pty.CloseMaster();
  });
  const double cpuBefore = test::ProcessCpuMs();
  const auto start = TClock::now();
  EXPECT_EQ(Port.ReadPacket(3000), "");
  farEnd.join();
  EXPECT_LT(ElapsedMs(start), 1000);
  EXPECT_NE(Port.LastError(), 0);
  // Reads after the hang-up fail at once, and closing works.
  const auto again = TClock::now();
  // After the hang-up, further reads fail at once instead of waiting out their time-out.
  EXPECT_EQ(Port.ReadTerminated(3000, "\r"), "");
  EXPECT_NE(Port.LastError(), 0);
  EXPECT_LT(ElapsedMs(again), 500);
  EXPECT_LT(test::ProcessCpuMs() - cpuBefore, 100.0);
  Port.SetRaiseExcept(true);
  EXPECT_ANY_THROW(Port.CloseSerial());  // the purge fails on a dead line...
  EXPECT_FALSE(Port.InstanceActive());   // ...yet the line is released
  EXPECT_EQ(Port.Handle(), TBlockingSerial::KInvalidHandle);
}

TEST_F(BlockingSerialTest, ReadIsResumedAfterASignal) {
  struct sigaction action {};
  // The handler does nothing, and it is installed without SA_RESTART so that the signal interrupts
  // the port's wait.
  action.sa_handler = [](int) {};
  sigemptyset(&action.sa_mask);
  struct sigaction old {};
  ::sigaction(SIGUSR1, &action, &old);  // no SA_RESTART: poll() sees EINTR
  // pthread_kill aims the signal at this thread, the one blocked in ReadPacket.
  const pthread_t reader = ::pthread_self();
  std::thread interrupter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    ::pthread_kill(reader, SIGUSR1);
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    Pty.Send("late");
  });
  const auto start = TClock::now();
  EXPECT_EQ(Port.ReadPacket(1000), "late");
  // At least 150 ms shows the read went on waiting after the signal at 80 ms and returned only
  // with the data sent at 160 ms.
  EXPECT_GE(ElapsedMs(start), 150);
  interrupter.join();
  ::sigaction(SIGUSR1, &old, nullptr);
}

// ---- Writing -------------------------------------------------------------------

TEST_F(BlockingSerialTest, WriteThatCannotCompleteTimesOutWithTheCountSent) {
  // The deadlock time-out bounds a write that cannot finish. 1 MiB into a line nobody reads
  // returns a partial count with 9997 after about 300 ms.
  Port.SetDeadlockTimeout(300);
  const std::string big(1 << 20, 'x');  // far more than the line takes while nobody reads
  const auto start = TClock::now();
  const int32_t sent = Port.WriteBuffer(big.data(), static_cast<int32_t>(big.size()));
  const long elapsed = ElapsedMs(start);
  EXPECT_EQ(Port.LastError(), 9997);
  EXPECT_GE(elapsed, 290);
  EXPECT_LT(elapsed, 1000);
  EXPECT_LT(sent, static_cast<int32_t>(big.size()));
}

TEST_F(BlockingSerialTest, BandwidthLimiterSpacesWrites) {
  // The first 50-byte block goes out at once. Under a limit of 100 it accounts for about 500 ms,
  // so the second write waits, reported once through srWait as milliseconds between 450 and 500.
  Port.SetMaxBandwidth(100);
  std::vector<std::string> waits;
  Port.SetOnStatus([&](TBlockingSerial*, TSerialStatusReason reason, const std::string& value) {
    if (reason == srWait) waits.push_back(value);
  });
  const std::string block(50, 'b');
  const auto start = TClock::now();
  Port.WriteText(block);
  Port.WriteText(block);
  const long elapsed = ElapsedMs(start);
  EXPECT_GE(elapsed, 450);
  EXPECT_LT(elapsed, 800);
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_GE(std::stoi(waits[0]), 450);
  EXPECT_LE(std::stoi(waits[0]), 500);
  EXPECT_EQ(Pty.Receive(100, 1000), block + block);
  Port.SetOnStatus(nullptr);  // before waits goes
}

TEST_F(BlockingSerialTest, BinaryHelpersRoundTrip) {
  // WriteInteger sends the low byte first (04 03 02 01). WriteBlock prefixes a 4-byte length, also
  // low byte first. WriteStreamNetOrder sends the rest of the stream from position 4, after a
  // length of 6 with its high byte first.
  Port.WriteInteger(0x01020304);
  Port.WriteBlock("hello");
  std::istringstream stream(std::string("0123456789"));
  stream.seekg(4);
  Port.WriteStreamNetOrder(stream);
  // 4 + 4 + 5 + 4 + 6 = 23 bytes: the integer, the block length, "hello", the stream length and
  // "456789".
  const std::string farEnd = Pty.Receive(4 + 4 + 5 + 4 + 6, 1000);
  EXPECT_EQ(farEnd, std::string("\x04\x03\x02\x01", 4) + std::string("\x05\0\0\0", 4) + "hello" +
                        std::string("\0\0\0\x06", 4) + "456789");

  // The received bytes are sent straight back, so each reader must undo its matching writer.
  Pty.Send(farEnd);
  EXPECT_EQ(Port.ReadInteger(500), 0x01020304);
  EXPECT_EQ(Port.ReadBlock(500), "hello");
  std::ostringstream out;
  Port.ReadStreamNetOrder(out, 500);
  EXPECT_EQ(out.str(), "456789");
  EXPECT_EQ(Port.LastError(), 0);
}

TEST_F(BlockingSerialTest, ModemCommandSkipsTheEchoAndStopsAtOk) {
  std::thread modem([&] {
    EXPECT_EQ(Pty.Receive(5, 1000), "ATI3\r");
    // The reply starts with the command's echo. ModemCommand drops that echo and returns
    // everything up to and including the OK line.
    Pty.Send("ATI3\r\nModem 1.0\r\n\r\nOK\r\n");
  });
  const std::string reply = Port.ModemCommand("ATI3");
  modem.join();
  EXPECT_TRUE(Port.ModemResult());
  EXPECT_EQ(reply, "Modem 1.0\r\n\r\nOK\r\n");
  // ModemCommand leaves line-end conversion off afterwards, as it was before the call.
  EXPECT_FALSE(Port.ConvertLineEnd());
}

// ---- Line settings ---------------------------------------------------------------

TEST_F(BlockingSerialTest, ConfigureSetsStandardAndNonStandardLines) {
  struct TCase {
    int32_t Baud;
    int32_t Data;
    char Parity;
    int32_t Stop;
    // Parity letters map to codes as N 0, O 1, E 2, M 3, S 4, and lower case is accepted. Stop 0,
    // 1 and 2 stand for one, one and a half and two bits.
    uint8_t ParityCode;
    bool MoreStopBits;  // what the kernel's one flag for 1.5 or 2 stop bits says
  };
  // One and a half stop bits exist only with five data bits: on longer
  // characters the code is stored and the line keeps one stop bit.
  for (const TCase& c :
       {TCase{50, 7, 'E', 0, 2, false}, TCase{9600, 8, 'n', 0, 0, false}, TCase{123456, 8, 'M', 2, 3, true},
        TCase{250000, 5, 'S', 1, 4, true}, TCase{4000000, 6, 'O', 2, 1, true},
        TCase{9600, 8, 'N', 1, 0, false}, TCase{19200, 6, 'E', 1, 2, false}}) {
    SCOPED_TRACE(c.Baud);
    // The fifth argument turns on software flow control, which is read back below as XonXoffIn and
    // XonXoffOut.
    Port.Configure(c.Baud, c.Data, c.Parity, c.Stop, true, false);
    ASSERT_EQ(Port.LastError(), 0) << Port.LastErrorText();
    // The record as written to the line...
    EXPECT_EQ(Port.LineSettings().DataBits, c.Data);
    EXPECT_EQ(Port.LineSettings().Parity, c.ParityCode);
    EXPECT_EQ(Port.LineSettings().StopBits, c.Stop);
    // ...and what the kernel kept (a pseudo-terminal forces 8 bits, no parity).
    Port.FetchLineSettings();
    EXPECT_EQ(Port.LineSettings().BaudRate, static_cast<uint32_t>(c.Baud));
    EXPECT_EQ(Port.LineSettings().StopBits != 0, c.MoreStopBits);
    EXPECT_EQ(Port.LineSettings().ParityCheck, c.ParityCode != 0);
    EXPECT_TRUE(Port.LineSettings().XonXoffIn);
    EXPECT_TRUE(Port.LineSettings().XonXoffOut);
  }
  // An unknown parity letter keeps what the port reported.
  Port.Configure(9600, 8, '?', 0, false, false);
  // '?' is no parity letter, so the code stays at the 0 that the port reported, and flow control
  // is now off.
  EXPECT_EQ(Port.LineSettings().Parity, 0);
  EXPECT_FALSE(Port.LineSettings().XonXoffIn);
}

TEST_F(BlockingSerialTest, RefusedLineSettingsAreRaised) {
  Port.SetRaiseExcept(true);
  // A baud rate of 0 is refused and, with exceptions on, thrown as ESerialError.
  EXPECT_THROW(Port.Configure(0, 8, 'N', 0, false, false), ESerialError);
}

// ---- Modem lines and line errors through the seam ------------------------------------

TEST(BlockingSerialSeam, DsrLowAtConnectFailsWithNoDeviceAnswer) {
  TPtyPair pty;
  // TInjectingSystem hands the port the modem line bits and error counters that the test sets.
  auto system = std::make_shared<test::TInjectingSystem>();
  system->SetModem(KModemCTS);
  TBlockingSerial port(system);
  // With TestDSR on, Connect requires DSR, so with only CTS up it fails with 9995 and releases the
  // handle.
  port.SetTestDSR(true);
  port.Connect(pty.SlavePath());
  EXPECT_EQ(port.LastError(), 9995);
  EXPECT_FALSE(port.InstanceActive());
  EXPECT_EQ(port.Handle(), TBlockingSerial::KInvalidHandle);

  system->SetModem(KModemCTS | KModemDSR);
  port.Connect(pty.SlavePath());
  ASSERT_TRUE(port.InstanceActive());
  EXPECT_TRUE(port.GetDSR());
  EXPECT_FALSE(port.GetRing());
  system->SetModem(KModemCTS);
  port.WriteText("x");
  EXPECT_EQ(port.LastError(), 9995);  // every transfer checks the line again
}

TEST(BlockingSerialSeam, SeveralLineErrorsLeaveTheLastOneTested) {
  TPtyPair pty;
  auto system = std::make_shared<test::TInjectingSystem>();
  system->AddErrors(5, 0, 0, 0, 0);  // counted before the port opened: not reported
  TBlockingSerial port(system);
  port.Connect(pty.SlavePath());
  ASSERT_TRUE(port.InstanceActive());
  struct TCase {
    uint32_t Frame, Overrun, Parity, BufferOverrun;
    int32_t Code;
  };
  // Codes are 9999 for frame, 10000 for overrun, 10001 for buffer overrun and 10002 for parity.
  // When counters grow together, the one tested last wins: frame with parity gives parity, frame
  // with overrun gives overrun, and overrun with buffer overrun gives buffer overrun.
  for (const TCase& c : {TCase{0, 0, 0, 0, 0}, TCase{1, 0, 0, 0, 9999}, TCase{1, 0, 1, 0, 10002},
                         TCase{1, 1, 0, 0, 10000}, TCase{0, 1, 0, 1, 10001}}) {
    system->AddErrors(c.Frame, c.Overrun, c.Parity, 0, c.BufferOverrun);
    pty.Send("z");
    port.ReadPacket(500);
    EXPECT_EQ(port.LastError(), c.Code);
  }
  port.SetRaiseExcept(true);
  system->AddErrors(1, 0, 1, 0, 0);
  pty.Send("z");
  try {
    port.ReadPacket(500);
    FAIL() << "no exception";
  } catch (const ESerialError& e) {
    EXPECT_STREQ(e.what(), "Communication error 10002: Receive Parity Error");
  }
}

// ---- Helpers ----------------------------------------------------------------------

TEST(BlockingSerialHelpers, TickDeltaToleratesOneWrap) {
  // A later tick far below an earlier one near the top of the 32-bit range counts as one wrap: 16
  // ticks up to the wrap plus 16 after it give 32. Small reversals give the plain distance.
  EXPECT_EQ(TickDelta(0xFFFFFFF0u, 0x10u), 32u);
  EXPECT_EQ(TickDelta(10, 5), 5u);
  EXPECT_EQ(TickDelta(7, 7), 0u);
  EXPECT_EQ(TickDelta(5, 10), 5u);
  const uint32_t first = GetTick();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // 19 rather than 20 leaves room for the tick's granularity.
  EXPECT_GE(TickDelta(first, GetTick()), 19u);
}

TEST(BlockingSerialHelpers, PosCRLFFindsTheFirstLineEnd) {
  struct TCase {
    std::string Value;
    int32_t Pos;
    std::string Terminator;
  };
  // PosCRLF returns the 1-based position of the first line end and fills in the terminator it
  // found, treating CRLF or LFCR as one. In "a\r\r\n" the first CR stands alone at 2. With no line
  // end it returns -1 and an empty terminator.
  for (const TCase& c : {TCase{"ab\r\ncd", 3, "\r\n"}, TCase{"ab\n\rcd", 3, "\n\r"}, TCase{"ab", -1, ""},
                         TCase{"ab\r", 3, "\r"}, TCase{"\nx", 1, "\n"}, TCase{"a\r\r\n", 2, "\r"}}) {
    std::string found = "junk";
    EXPECT_EQ(PosCRLF(c.Value, found), c.Pos) << c.Value;
    EXPECT_EQ(found, c.Terminator) << c.Value;
  }
}

TEST(BlockingSerialHelpers, ByteOrderAndErrorTexts) {
  EXPECT_EQ(SwapBytes(0x11223344u), 0x44332211u);
  // CodeLongInt puts the high byte first, the reverse of WriteInteger's order.
  EXPECT_EQ(CodeLongInt(0x11223344), "\x11\x22\x33\x44");
  EXPECT_EQ(TBlockingSerial::GetErrorDesc(0), "OK");
  EXPECT_EQ(TBlockingSerial::GetErrorDesc(2), "No such file or directory");
  EXPECT_EQ(TBlockingSerial::GetErrorDesc(10003), "Tranceive Queue is full");
  EXPECT_EQ(TBlockingSerial().GetVersion(), "BlockingSerial 1.0");
  std::ostringstream out;
  // The embedded NUL must come through, so the string's length is used and not a terminating zero.
  WriteStrToStream(out, std::string("a\0b", 3));
  EXPECT_EQ(out.str(), std::string("a\0b", 3));
}

}  // namespace
}  // namespace pdvconf
