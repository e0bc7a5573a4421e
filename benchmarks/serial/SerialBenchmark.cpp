// Serial benchmark on pseudo-terminal pairs. Each figure is measured beside
// its reference in the same run, alternating sample by sample so that the
// load of the machine falls on both alike, and printed as a ratio:
//   1. one byte written at the far end -> ReadPacket returns it;
//   2. one byte written at the far end -> the OnRxChar handler runs
//      (event thread -> dispatcher -> user-interface thread), beside the
//      floor and QSerialPort's readyRead;
//   3. processor time of an open, idle TEventSerial over 10 seconds;
//   4. 1 MiB read through ReadPacket (median of 15 alternating rounds).
// The floor is a plain poll() + read() loop doing the same work.

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "serial/blocking/BlockingSerial.h"
#include "serial/eventport/EventSerial.h"

#ifdef PDVCONF_HAVE_QSERIALPORT
#include <QCoreApplication>
#include <QEventLoop>
#include <QSerialPort>
#endif

namespace {

using TClock = std::chrono::steady_clock;

// Keeps sub-microsecond parts as a fraction; every latency sample and throughput time passes
// through here.
double Micros(TClock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

// Master is the far end the benchmark writes to; SlavePath names the device a port under test
// opens. Only the master is closed here; the slave is opened and closed by its user.
struct TPty {
  int Master = -1;
  std::string SlavePath;
  TPty() {
    Master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ::grantpt(Master);
    ::unlockpt(Master);
    // ptsname returns a static buffer that the next call overwrites, so the path is copied at
    // once.
    SlavePath = ::ptsname(Master);
  }
  ~TPty() { ::close(Master); }
};

// The far end: on request, waits a moment (so that the reader is blocked in
// its wait), notes the time and writes one byte.
class TFarEnd {
 public:
  // FThread is declared last, so the mutex, the condition variable and the flags are already built
  // when Run starts.
  TFarEnd() : FThread([this] { Run(); }) {}
  // Run returns once it sees FQuit; join waits for any write in progress to finish.
  ~TFarEnd() {
    {
      std::lock_guard lock(FMutex);
      FQuit = true;
    }
    FWake.notify_all();
    FThread.join();
  }
  // Arms one write to fd. Each caller waits for the byte before firing again: two Fire calls
  // before Run wakes would write a single byte, to the last fd.
  void Fire(int fd) {
    {
      std::lock_guard lock(FMutex);
      FFd = fd;
      FArmed = true;
    }
    FWake.notify_all();
  }
  // Atomic because Run stores it on its own thread. Callers read it only after the byte has
  // arrived, so it belongs to that write.
  TClock::time_point SentAt() const { return FSentAt.load(); }

 private:
  void Run() {
    for (;;) {
      int fd = -1;
      {
        std::unique_lock lock(FMutex);
        // The predicate covers spurious wake-ups and a Fire that came before the wait began.
        FWake.wait(lock, [&] { return FArmed || FQuit; });
        if (FQuit) return;
        // The flag is cleared and the fd copied under the lock, so the sleep and the write run
        // unlocked.
        FArmed = false;
        fd = FFd;
      }
      // The pause lets the measuring thread return from Fire and block in its wait, so a sample
      // measures a wake-up, not a byte already queued.
      std::this_thread::sleep_for(std::chrono::microseconds(300));
      // Stamped before the write, so every latency includes the write call itself on both sides
      // alike.
      FSentAt.store(TClock::now());
      (void)!::write(fd, "x", 1);
    }
  }
  std::mutex FMutex;
  std::condition_variable FWake;
  bool FArmed = false;
  bool FQuit = false;
  int FFd = -1;
  std::atomic<TClock::time_point> FSentAt{};
  std::thread FThread;
};

// Raw mode passes bytes without echo, line editing or translation. VMIN and VTIME at zero make
// read return at once with what is there, leaving the waiting to poll.
int OpenRawSlave(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  termios tio{};
  ::tcgetattr(fd, &tio);
  ::cfmakeraw(&tio);
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  ::tcsetattr(fd, TCSANOW, &tio);
  return fd;
}

// The floor: poll() for the line, then read what is there.
std::size_t FloorRead(int fd, char* buffer, std::size_t size) {
  // A read that returns nothing or fails is followed by another poll. Only a poll that times out
  // after 1000 ms or fails gives 0.
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 1000) <= 0) return 0;
    const ssize_t n = ::read(fd, buffer, size);
    if (n > 0) return static_cast<std::size_t>(n);
  }
}

// Each query sorts Samples in place. Median takes index size/2, so 1000 samples give index 500.
// Percentile(0.9) gives index 0.9 × 999 truncated, that is 899. An empty set gives 0.
struct TStats {
  std::vector<double> Samples;
  double Median() {
    std::sort(Samples.begin(), Samples.end());
    return Samples.empty() ? 0 : Samples[Samples.size() / 2];
  }
  double Percentile(double p) {
    std::sort(Samples.begin(), Samples.end());
    return Samples.empty() ? 0 : Samples[static_cast<std::size_t>(p * (Samples.size() - 1))];
  }
};

// The limit is only printed; nothing compares the ratio with it.
void PrintLatency(const char* name, TStats& ours, TStats& floor, double limit) {
  const double ratio = ours.Median() / floor.Median();
  std::printf("%-44s median %7.1f us (p90 %7.1f)  floor %7.1f us (p90 %7.1f)  ratio %.2f (limit %.1f)\n",
              name, ours.Median(), ours.Percentile(0.9), floor.Median(), floor.Percentile(0.9), ratio, limit);
}

constexpr int KSamples = 1000;

// Floor and port use separate pseudo-terminals. Each iteration samples the floor and then the
// port, so both meet the same machine load.
void ReadPacketLatency(TFarEnd& farEnd) {
  TPty floorPty;
  TPty oursPty;
  const int floorFd = OpenRawSlave(floorPty.SlavePath);
  pdvconf::TBlockingSerial port;
  port.Connect(oursPty.SlavePath);
  TStats ours, floor;
  char buffer[64];
  for (int i = 0; i < KSamples; ++i) {
    farEnd.Fire(floorPty.Master);
    FloorRead(floorFd, buffer, sizeof buffer);
    floor.Samples.push_back(Micros(TClock::now() - farEnd.SentAt()));

    farEnd.Fire(oursPty.Master);
    // A packet of other than one byte is reported on stderr but still timed.
    const std::string packet = port.ReadPacket(1000);
    ours.Samples.push_back(Micros(TClock::now() - farEnd.SentAt()));
    if (packet.size() != 1) std::fprintf(stderr, "ReadPacket gave %zu bytes\n", packet.size());
  }
  ::close(floorFd);
  PrintLatency("1. byte -> ReadPacket", ours, floor, 1.5);
}

// One byte is measured through three paths in each iteration: the poll floor, a handler delivered
// through the dispatcher to this thread, and a handler run on the event thread.
void RxCharLatency(TFarEnd& farEnd) {
  TPty floorPty;
  TPty syncPty;
  TPty nonePty;
  const int floorFd = OpenRawSlave(floorPty.SlavePath);
  auto dispatcher = std::make_shared<pdvconf::TPlainDispatcher>();

  pdvconf::TEventTimeouts zero;
  zero.SetReadInterval(0);

  // Delivered through the dispatcher to this thread, which plays the
  // user-interface thread.
  pdvconf::TEventSerial synced;
  synced.SetDispatcher(dispatcher);
  synced.SetPort(syncPty.SlavePath);
  synced.SetTimeouts(zero);
  // Plain variables, since the handler runs inside WaitAndProcess on this same thread.
  TClock::time_point handled{};
  bool got = false;
  synced.OnRxChar = [&](pdvconf::TCustomEventSerial*, int32_t count) {
    handled = TClock::now();
    std::string text;
    synced.ReadString(text, count);
    got = true;
  };
  synced.OpenPort();

  // Handlers on the event thread itself.
  pdvconf::TEventSerial direct;
  direct.SetSyncMethod(pdvconf::smNone);
  direct.SetPort(nonePty.SlavePath);
  direct.SetTimeouts(zero);
  std::mutex mutex;
  std::condition_variable done;
  // directAt is atomic and directGot sits under the mutex because this handler runs on the event
  // thread.
  std::atomic<TClock::time_point> directAt{};
  bool directGot = false;
  direct.OnRxChar = [&](pdvconf::TCustomEventSerial*, int32_t count) {
    directAt.store(TClock::now());
    std::string text;
    direct.ReadString(text, count);
    {
      std::lock_guard lock(mutex);
      directGot = true;
    }
    done.notify_all();
  };
  direct.OpenPort();

  TStats floor, ours, oursDirect;
  char buffer[64];
  for (int i = 0; i < KSamples; ++i) {
    farEnd.Fire(floorPty.Master);
    FloorRead(floorFd, buffer, sizeof buffer);
    floor.Samples.push_back(Micros(TClock::now() - farEnd.SentAt()));

    // Cleared before the Fire, so a true left from the last round cannot end the wait early.
    got = false;
    farEnd.Fire(syncPty.Master);
    while (!got) dispatcher->WaitAndProcess(-1);
    // handled is set when the handler starts, before ReadString, so the sample excludes the read.
    ours.Samples.push_back(Micros(handled - farEnd.SentAt()));

    {
      std::unique_lock lock(mutex);
      directGot = false;
    }
    farEnd.Fire(nonePty.Master);
    {
      std::unique_lock lock(mutex);
      done.wait(lock, [&] { return directGot; });
    }
    // directAt is stored before directGot is set under the mutex, and the wait takes that mutex
    // again, so the load sees this round's time.
    oursDirect.Samples.push_back(Micros(directAt.load() - farEnd.SentAt()));
  }
  synced.ClosePort();
  direct.ClosePort();
  ::close(floorFd);
  // Both handler paths are divided by the same floor samples.
  PrintLatency("2. byte -> OnRxChar (dispatcher, UI thread)", ours, floor, 2.0);
  PrintLatency("   byte -> OnRxChar (smNone, event thread)", oursDirect, floor, 2.0);

#ifdef PDVCONF_HAVE_QSERIALPORT
  TPty qtPty;
  TStats qt, oursAgain, directAgain;
  QSerialPort serial;
  serial.setPortName(QString::fromStdString(qtPty.SlavePath));
  if (!serial.open(QIODevice::ReadWrite)) {
    std::printf("   QSerialPort could not open %s: %s\n", qtPty.SlavePath.c_str(),
                serial.errorString().toLocal8Bit().constData());
    return;
  }
  // Both ports were closed above; they are reopened so that the Qt samples alternate with the same
  // two paths round by round.
  synced.OpenPort();
  direct.OpenPort();
  QEventLoop loop;
  TClock::time_point qtAt{};
  QObject::connect(&serial, &QSerialPort::readyRead, [&] {
    qtAt = TClock::now();
    serial.readAll();
    loop.quit();
  });
  for (int i = 0; i < KSamples; ++i) {
    farEnd.Fire(qtPty.Master);
    // readyRead reaches the handler while exec runs the loop, and the handler's quit makes exec
    // return after one delivery.
    loop.exec();
    qt.Samples.push_back(Micros(qtAt - farEnd.SentAt()));

    got = false;
    farEnd.Fire(syncPty.Master);
    while (!got) dispatcher->WaitAndProcess(-1);
    oursAgain.Samples.push_back(Micros(handled - farEnd.SentAt()));

    {
      std::unique_lock lock(mutex);
      directGot = false;
    }
    farEnd.Fire(nonePty.Master);
    {
      std::unique_lock lock(mutex);
      done.wait(lock, [&] { return directGot; });
    }
    directAgain.Samples.push_back(Micros(directAt.load() - farEnd.SentAt()));
  }
  synced.ClosePort();
  direct.ClosePort();
  // This comparison prints no limit; only the dispatcher path below has one.
  std::printf("%-44s median %7.1f us (p90 %7.1f)  QSerialPort readyRead %7.1f us  ratio %.2f\n",
              "   byte -> OnRxChar (smNone) vs QSerialPort", directAgain.Median(),
              directAgain.Percentile(0.9), qt.Median(), directAgain.Median() / qt.Median());
  const double ratio = oursAgain.Median() / qt.Median();
  std::printf(
      "%-44s median %7.1f us (p90 %7.1f)  QSerialPort readyRead %7.1f us (p90 %7.1f)  ratio %.2f (limit "
      "1.0)\n",
      "   byte -> OnRxChar vs QSerialPort", oursAgain.Median(), oursAgain.Percentile(0.9), qt.Median(),
      qt.Percentile(0.9), ratio);
#endif
#ifndef PDVCONF_HAVE_QSERIALPORT
  std::printf("   QSerialPort: not built (Qt6 SerialPort not found)\n");
#endif
}

double ProcessCpuMs() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  // Sums user and system time of every thread in the process. For example, 1 s + 250000 µs user
  // and 0 s + 5000 µs system give 1000 + 255 = 1255 ms.
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// The count covers the whole process, including the far-end thread, which sits in its wait while
// nothing is written for 10 s.
void IdleCpu() {
  TPty pty;
  pdvconf::TEventSerial port;
  port.SetSyncMethod(pdvconf::smNone);
  port.SetPort(pty.SlavePath);
  port.OpenPort();
  const double before = ProcessCpuMs();
  std::this_thread::sleep_for(std::chrono::seconds(10));
  const double used = ProcessCpuMs() - before;
  port.ClosePort();
  std::printf("%-44s %.2f ms of processor time in 10 s (limit 10 ms)\n", "3. idle open TEventSerial", used);
}

void Throughput() {
  constexpr std::size_t KTotal = 1 << 20;
  const std::string block(4096, 'z');
  // Writes KTotal bytes as 256 full blocks of 4096; the last write is std::min(4096, remaining).
  const auto send = [&](int master) {
    return std::thread([master, &block] {
      // Without O_NONBLOCK a write blocks while the pseudo-terminal buffer is full, instead of
      // returning -1, which the loop takes as the end.
      const int flags = ::fcntl(master, F_GETFL);
      ::fcntl(master, F_SETFL, flags & ~O_NONBLOCK);
      std::size_t sent = 0;
      while (sent < KTotal) {
        const ssize_t n = ::write(master, block.data(), std::min(block.size(), KTotal - sent));
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
      }
    });
  };
  TStats floorTimes, oursTimes;
  for (int round = 0; round < 15; ++round) {
    {
      TPty pty;
      const int fd = OpenRawSlave(pty.SlavePath);
      std::vector<char> buffer(65536);
      // The clock starts before the writer thread is created, so thread start-up counts on both
      // sides.
      const auto start = TClock::now();
      std::thread writer = send(pty.Master);
      std::size_t got = 0;
      while (got < KTotal) {
        const std::size_t n = FloorRead(fd, buffer.data(), buffer.size());
        // A one-second gap from FloorRead ends the round short.
        if (n == 0) break;
        got += n;
      }
      floorTimes.Samples.push_back(Micros(TClock::now() - start));
      // The writer is joined only after the clock stops, so the join is not timed.
      writer.join();
      ::close(fd);
    }
    {
      TPty pty;
      pdvconf::TBlockingSerial port;
      port.Connect(pty.SlavePath);
      const auto start = TClock::now();
      std::thread writer = send(pty.Master);
      std::size_t got = 0;
      while (got < KTotal) {
        const std::string packet = port.ReadPacket(1000);
        if (port.LastError() != 0) break;
        got += packet.size();
      }
      oursTimes.Samples.push_back(Micros(TClock::now() - start));
      writer.join();
    }
  }
  // Median of alternating rounds: a lucky round of either side does not decide.
  const double floorRate = KTotal / floorTimes.Median();  // bytes per microsecond = MB/s
  const double oursRate = KTotal / oursTimes.Median();
  std::printf(
      "%-44s %.1f MB/s  floor %.1f MB/s  throughput ratio %.2f of the floor (limit: floor / 1.5 = 0.67)\n",
      "4. 1 MiB through ReadPacket", oursRate, floorRate, oursRate / floorRate);
}

}  // namespace

int main(int argc, char** argv) {
#ifdef PDVCONF_HAVE_QSERIALPORT
  // Built before any QSerialPort or QEventLoop is made in RxCharLatency.
  QCoreApplication app(argc, argv);
#else
  (void)argc;
  (void)argv;
#endif
  // One far-end thread serves every measure and is joined when main returns.
  TFarEnd farEnd;
  ReadPacketLatency(farEnd);
  RxCharLatency(farEnd);
  Throughput();
  IdleCpu();
  return 0;
}
