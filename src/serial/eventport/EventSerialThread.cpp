#include "serial/eventport/EventSerialThread.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>

#include "serial/eventport/EventSerial.h"
#include "serial/system/SerialSystem.h"
#include "util/SystemErrorText.h"

namespace pdvconf {

namespace {

// While bytes sit unread in the input queue poll() reports the line readable
// at once; the thread then leaves the line out of its wait and looks again
// for new bytes after this pause. With an empty queue it blocks without limit.
constexpr int KUnreadRecheckMs = 20;

constexpr uint32_t KErrorFlagsOfEvError = 0x0008 | 0x0004 | 0x0002 | 0x0001;
constexpr uint32_t KErrorFlagBreak = 0x0010;

bool HasModemEvents(TSerialEvents events) {
  return events.Has(evCTS) || events.Has(evDSR) || events.Has(evRLSD) || events.Has(evRing);
}

bool WatchesLine(TSerialEvents events) {
  return events.Has(evRxChar) || events.Has(evRxFlag) || events.Has(evError) || events.Has(evBreak) ||
         events.Has(evRx80Full);
}

void DrainEventFd(int fd) {
  eventfd_t value = 0;
  ::eventfd_read(fd, &value);
}

}  // namespace

TEventSerialThread::TEventSerialThread(TCustomEventSerial& port, ISerialSystem& system, int fd,
                                       TSerialEvents events, int32_t inputSize)
    : FPort(port),
      FSystem(system),
      FFd(fd),
      FEvents(events),
      FFullLevel(std::max<int32_t>(1, inputSize * 8 / 10)) {
  FStopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (FStopFd < 0) throw SystemError(errno, "eventfd");
  // Bytes already queued when the port opened raise no event of their own;
  // counted here, before the caller can send anything.
  CountArrivals(FStartWaiting, FStartArrived);
  StartModemWatch();
  FThread = std::thread([this] { Execute(); });
}

TEventSerialThread::~TEventSerialThread() {
  SignalStop();
  if (FThread.joinable()) FThread.join();
  StopModemWatch();
  if (FStopFd >= 0) ::close(FStopFd);
}

void TEventSerialThread::SignalStop() {
  ::eventfd_write(FStopFd, 1);
}

void TEventSerialThread::StartModemWatch() {
  // The state that changes are measured against is taken before anything
  // can change unseen.
  if (!HasModemEvents(FEvents) || FSystem.GetModemStatus(FFd, FLastModem) != 0) return;  // no modem lines
  FModemFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (FModemFd < 0) return;
  FModemThread = std::thread([this] { WatchModemLines(); });
}

void TEventSerialThread::WatchModemLines() {
  while (!FModemStop.load()) {
    const int err = FSystem.WaitModemChange(FFd);
    if (FModemStop.load()) break;
    if (err == EINTR) continue;
    if (err != 0) break;  // the line cannot report changes (or went away)
    ::eventfd_write(FModemFd, 1);
  }
  FModemEnded.store(true);
}

void TEventSerialThread::StopModemWatch() {
  if (!FModemThread.joinable()) return;
  FModemStop.store(true);
  // The helper sits in the kernel's modem wait; interrupt it until it has
  // noticed (an interruption that comes before the wait starts is lost).
  while (!FModemEnded.load()) {
    FSystem.InterruptModemWait(static_cast<unsigned long>(FModemThread.native_handle()));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  FModemThread.join();
  ::close(FModemFd);
  FModemFd = -1;
}

bool TEventSerialThread::CountArrivals(int32_t& waiting, uint64_t& arrived) {
  // A read between the two queries would count its bytes twice or not at
  // all: ask again until no read came between.
  for (;;) {
    const uint64_t readBefore = FPort.FBytesRead.load();
    int inQueue = 0;
    if (FSystem.InputCount(FFd, inQueue) != 0) return false;
    if (FPort.FBytesRead.load() == readBefore) {
      waiting = inQueue;
      arrived = readBefore + static_cast<uint64_t>(std::max(inQueue, 0));
      return true;
    }
  }
}

void TEventSerialThread::Execute() {
  const bool watchLine = WatchesLine(FEvents);
  bool hungUp = false;
  int32_t waiting = FStartWaiting;
  uint64_t lastArrived = FStartArrived;
  bool unreadWaiting = false;     // the handlers left bytes in the queue
  bool arrivedMeanwhile = false;  // bytes came while the handlers ran
  uint32_t lastModem = FLastModem;

  for (;;) {
    TPollEntry entries[3];
    int count = 0;
    entries[count++] = {FStopFd, KPollRead, 0};
    const int lineIndex = (watchLine && !hungUp && !unreadWaiting) ? count++ : -1;
    if (lineIndex >= 0) entries[lineIndex] = {FFd, KPollRead, 0};
    const int modemIndex = FModemFd >= 0 ? count++ : -1;
    if (modemIndex >= 0) entries[modemIndex] = {FModemFd, KPollRead, 0};

    const int timeout = arrivedMeanwhile ? 0 : (unreadWaiting ? KUnreadRecheckMs : -1);
    int ready = 0;
    const int err = FSystem.Poll(entries, count, timeout, ready);
    if (err == EINTR) continue;
    if (err != 0) break;
    if (entries[0].Results != 0) break;  // the stop signal wins over a port event

    TSerialEvents events;
    const bool lineReady = lineIndex >= 0 && entries[lineIndex].Results != 0;
    if ((lineReady || unreadWaiting || arrivedMeanwhile) && !hungUp) {
      const int32_t before = waiting;
      uint64_t arrived = 0;
      if (!CountArrivals(waiting, arrived)) {
        hungUp = true;  // stop watching a line that is gone
        unreadWaiting = false;
        waiting = 0;
      } else {
        if (arrived > lastArrived) events.Include(evRxChar);
        if (waiting >= FFullLevel && before < FFullLevel) events.Include(evRx80Full);
        lastArrived = arrived;
        unreadWaiting = waiting > 0;
        // Readable with nothing queued and nothing new: the line hung up.
        if (lineReady && waiting == 0 && !events.Has(evRxChar) && (entries[lineIndex].Results & KPollHangUp))
          hungUp = true;
      }
      arrivedMeanwhile = false;
      const uint32_t flags = FPort.TakeNewErrorFlags();
      if (flags & KErrorFlagsOfEvError) events.Include(evError);
      if (flags & KErrorFlagBreak) events.Include(evBreak);
    }
    if (modemIndex >= 0 && entries[modemIndex].Results != 0) {
      DrainEventFd(FModemFd);
      uint32_t modem = 0;
      if (FSystem.GetModemStatus(FFd, modem) == 0) {
        const uint32_t changed = modem ^ lastModem;
        if (changed & KModemCTS) events.Include(evCTS);
        if (changed & KModemDSR) events.Include(evDSR);
        if (changed & KModemRLSD) events.Include(evRLSD);
        if (changed & KModemRing) events.Include(evRing);
        lastModem = modem;
      }
    }

    events = TSerialEvents::FromBits(events.Bits() & FEvents.Bits());
    if (events.Empty()) continue;
    if (!FPort.DeliverEvents(events)) break;
    if (!hungUp && watchLine) {
      // What did the handlers leave, and did more come meanwhile?
      uint64_t arrived = 0;
      if (CountArrivals(waiting, arrived)) {
        unreadWaiting = waiting > 0;
        arrivedMeanwhile = arrived > lastArrived;
      }
    }
  }
  // Leaving: both driver queues are cleared.
  FSystem.Purge(FFd, true, true);
}

}  // namespace pdvconf
