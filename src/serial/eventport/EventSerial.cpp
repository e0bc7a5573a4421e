/*
 * Runs an event-driven serial port on Linux. OpenPort gets a descriptor from ISerialSystem, pushes
 * the line settings and, when any events are selected, starts a TEventSerialThread. DeliverEvents
 * routes a set of events by FSyncMethod: the handlers either run on the calling thread or are
 * posted through an IEventDispatcher. A shared TEventDelivery tells late handlers that the port
 * has gone. Reads are synchronous and wait in poll() on the line and on an eventfd that ClosePort
 * signals. While FLoading is set, setters only store values and Loaded opens the port.
 */
#include "serial/eventport/EventSerial.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <iostream>
#include <limits>

#include "serial/eventport/EventSerialThread.h"
#include "serial/system/Deadline.h"
#include "serial/system/LineErrors.h"
#include "serial/system/PortNames.h"
#include "serial/system/SerialSystem.h"

namespace pdvconf {

// What the event thread and the user-interface thread share while a port is
// open: whether the port still takes deliveries, and the hand-back of a
// synchronous delivery. Handlers queued in the dispatcher keep it alive, so
// one that runs after the port was closed (or destroyed) does nothing.
struct TEventDelivery {
  std::mutex Mutex;
  std::condition_variable Changed;
  // Cleared by StopEventThread; every posted handler tests it before touching the port.
  bool Alive = true;
  // Set with Alive when stopping, so a thread-synchronised delivery waiting in DeliverEvents gives
  // up.
  bool Stopping = false;
  // Counts the thread-synchronised posts that have run, whether or not they did anything; a waiter
  // compares its ticket against it.
  uint64_t Finished = 0;
};

namespace {

bool NoModemLines(int errorNumber) {
  // These codes come from modem-line calls on lines that have no modem lines; callers treat them
  // as lines held off, not as failures.
  return errorNumber == ENOTTY || errorNumber == EINVAL;
}

// The order in which one set of events reaches its handlers. When evError and evRxChar arrive
// together, the error handler runs first.
constexpr TSerialEvent KDeliveryOrder[] = {evError, evRxChar, evTxEmpty, evBreak, evRing,
                                           evCTS,   evDSR,    evRxFlag,  evRLSD,  evRx80Full};

}  // namespace

TCustomEventSerial::TCustomEventSerial() : TCustomEventSerial(DefaultSerialSystem()) {}

// The dispatcher is taken once, here; a later SetDefaultEventDispatcher does not affect ports that
// already exist.
TCustomEventSerial::TCustomEventSerial(std::shared_ptr<ISerialSystem> system)
    : FSystem(std::move(system)),
      FDispatcher(DefaultEventDispatcher()),
      FCounterBase(std::make_unique<TSerialLineCounters>()) {}

TCustomEventSerial::~TCustomEventSerial() {
  try {
    // Both calls below test their own state (FDelivery, the descriptors), so they do nothing when
    // ClosePort finished.
    ClosePort();
  } catch (...) {
  }
  // Closing raised before the end: release what is left.
  StopEventThread();
  ReleaseHandle();
}

// ---- Setters ----------------------------------------------------------------------

void TCustomEventSerial::SetConnected(bool value) {
  // While loading, the flag only records the wanted state; Loaded opens the port afterwards.
  if (FLoading) {
    FConnected = value;
    return;
  }
  if (value == FConnected) return;
  if (value)
    OpenPort();
  else
    ClosePort();
}

void TCustomEventSerial::SetBaudRate(TBaudRate value) {
  if (value == FBaudRate) return;
  FBaudRate = value;
  UpdateLineSettings();
}

void TCustomEventSerial::SetCustomBaudRate(int32_t value) {
  if (value == FCustomBaudRate) return;
  FCustomBaudRate = value;
  UpdateLineSettings();
}

void TCustomEventSerial::SetPort(const std::string& value) {
  if (value == FPort) return;
  FPort = value;
  // A new name on an open port reopens it. If the reopen raises, the port stays closed, because
  // OpenPort clears FConnected on failure.
  if (FConnected && !FLoading) {
    ClosePort();
    OpenPort();
  }
}

void TCustomEventSerial::SetStopBits(TStopBits value) {
  if (value == FStopBits) return;
  FStopBits = value;
  UpdateLineSettings();
}

void TCustomEventSerial::SetDataBits(TDataBits value) {
  if (value == FDataBits) return;
  FDataBits = value;
  UpdateLineSettings();
}

void TCustomEventSerial::SetDiscardNull(bool value) {
  if (value == FDiscardNull) return;
  FDiscardNull = value;
  UpdateLineSettings();
}

void TCustomEventSerial::SetEventChar(uint8_t value) {
  if (value == FEventChar) return;
  FEventChar = value;
  UpdateLineSettings();
}

void TCustomEventSerial::SetSyncMethod(TSyncMethod value) {
  if (value == FSyncMethod) return;
  // Only a closed or loading port takes a new method; an open one raises and keeps the old one.
  if (FConnected && !FLoading) throw EEventSerial(14, FPort);
  FSyncMethod = value;
}

void TCustomEventSerial::Loaded() {
  FLoading = false;
  // FConnected is cleared first because OpenPort returns at once when it is set; the stored true
  // only recorded the wish.
  if (FConnected) {
    FConnected = false;
    OpenPort();
  }
}

// ---- Handle and settings ---------------------------------------------------------------

void TCustomEventSerial::OpenHandle() {
  const std::string device = SerialDevicePath(FPort);
  int fd = -1;
  const int err = FSystem->Open(device, fd);
  if (err != 0) {
    // The device name is logged before the error is raised with the failure code.
    std::clog << "CreateFile " << device << '\n';
    throw EEventSerialExt(1, err, FPort);
  }
  FFd = fd;
  // The eventfd is non-blocking, so ReadBytes can drain a zero count without blocking.
  FAbortFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  {
    std::lock_guard lock(FErrorMutex);
    FPendingErrorFlags = 0;
    *FCounterBase = TSerialLineCounters{};
    // The counters read at open are the baseline, so later error flags cover only errors after
    // opening. When the line cannot report counters, FCountersKept stays false and
    // TakeNewErrorFlags always gives 0.
    FCountersKept = FSystem->GetLineCounters(FFd, *FCounterBase) == 0;
  }
}

void TCustomEventSerial::ReleaseHandle() {
  // Each descriptor is reset to -1, so a second call does nothing.
  if (FFd >= 0) FSystem->Close(FFd);
  FFd = -1;
  if (FAbortFd >= 0) ::close(FAbortFd);
  FAbortFd = -1;
}

void TCustomEventSerial::ApplyAllSettings() {
  UpdateBufferSizes();
  UpdateLineSettings();
  UpdateTimeouts();
}

void TCustomEventSerial::UpdateLineSettings() {
  if (!FConnected || FLoading) return;
  TSerialLineSettings s;
  const int32_t baud = BaudRateValue(FBaudRate, FCustomBaudRate);
  // A non-positive baud value becomes 0 instead of wrapping to a huge unsigned rate.
  s.BaudRate = baud > 0 ? static_cast<uint32_t>(baud) : 0;
  // The enum counts from five data bits: the value 3 gives 8.
  s.DataBits = static_cast<uint8_t>(5 + FDataBits);
  s.Parity = static_cast<uint8_t>(FParity.Bits());
  s.StopBits = static_cast<uint8_t>(FStopBits);
  s.ParityCheck = FParity.Check();
  s.XonXoffOut = FFlowControl.XonXoffOut();
  s.XonXoffIn = FFlowControl.XonXoffIn();
  // The kernel couples CTS-watched output and RTS handshake in one flag.
  s.HardwareFlow = FFlowControl.OutCTSFlow() || FFlowControl.ControlRTS() == rtsHandshake;
  s.XonChar = static_cast<char>(FFlowControl.XonChar());
  s.XoffChar = static_cast<char>(FFlowControl.XoffChar());
  // A missing handle is reported as EBADF, under the same code as a failed settings call.
  int err = HandleValid() ? FSystem->SetLineSettings(FFd, s) : EBADF;
  if (err != 0) throw EEventSerialExt(7, err, FPort);
  // DTR and RTS as their control modes say; handshake modes hold them raised
  // (RTS/CTS is the kernel's), and lines without modem lines ignore them.
  const bool dtr = FFlowControl.ControlDTR() != dtrDisable;
  const bool rts = FFlowControl.ControlRTS() != rtsDisable;
  // DTR and RTS are both set on every update. Any failure other than the no-modem-line codes
  // raises.
  for (const auto& [line, on] : {std::pair{mlDTR, dtr}, std::pair{mlRTS, rts}}) {
    err = FSystem->SetModemLine(FFd, line, on);
    if (err != 0 && !NoModemLines(err)) throw EEventSerialExt(7, err, FPort);
  }
}

void TCustomEventSerial::UpdateTimeouts() {
  // The time-outs govern ReadString and ReadBytes, which wait in poll(); the
  // kernel keeps the line in VMIN = VTIME = 0, so nothing is sent to it.
  if (!FConnected || FLoading) return;
  // This checks only that the handle is valid.
  if (!HandleValid()) throw EEventSerialExt(8, EBADF, FPort);
}

void TCustomEventSerial::UpdateBufferSizes() {
  // Linux sizes the queues of a tty itself.
  if (!FConnected || FLoading) return;
  // As with the time-outs, this checks only that the handle is valid.
  if (!HandleValid()) throw EEventSerialExt(9, EBADF, FPort);
}

// ---- Open and close -----------------------------------------------------------------------

void TCustomEventSerial::OpenPort() {
  if (FConnected) return;
  NotifyBeforeOpen();
  // If OpenHandle raises, FConnected is still false and there is nothing to undo.
  OpenHandle();
  // FConnected is set before ApplyAllSettings because each Update step returns early on a port
  // that is not connected.
  FConnected = true;
  try {
    ApplyAllSettings();
    // With no events selected no thread is started, and DeliverEvents is never needed.
    if (FEvents.Empty()) {
      FThreadCreated = false;
    } else {
      FDelivery = std::make_shared<TEventDelivery>();
      FEventThread = std::make_unique<TEventSerialThread>(*this, *FSystem, FFd, FEvents, FBuffer.InputSize());
      FThreadCreated = true;
    }
  } catch (...) {
    // Undoes everything in reverse, so a failed open leaves no thread, no descriptors and
    // FConnected false.
    StopEventThread();
    ReleaseHandle();
    FConnected = false;
    throw;
  }
  // AfterOpen fires only once the settings are in place and the thread is running.
  NotifyAfterOpen();
  // The present line state; a line without modem lines reports them all off.
  TLineSignals signals;
  try {
    signals = LineSignals();
  } catch (const EEventSerialExt& e) {
    // On a line without modem lines, signals keeps its empty default, so the three hooks below
    // report every line off.
    if (!NoModemLines(e.WinCode)) throw;
  }
  NotifyCTSChange(signals.Has(lsCTS));
  NotifyDSRChange(signals.Has(lsDSR));
  NotifyRLSDChange(signals.Has(lsRLSD));
}

void TCustomEventSerial::StopEventThread() {
  // A delivery waiting in DeliverEvents wakes on Stopping before the thread is joined below. The
  // join then does not wait on a handler that only the calling thread would run.
  if (FDelivery) {
    // A thread waiting for its handlers to run is released at once.
    std::lock_guard lock(FDelivery->Mutex);
    FDelivery->Stopping = true;
    FDelivery->Alive = false;
  }
  if (FDelivery) FDelivery->Changed.notify_all();
  FEventThread.reset();  // signals the stop and waits for the thread
  FThreadCreated = false;
  // Handlers still queued hold their own copies of the delivery, so resetting it here does not
  // free what they read.
  FDelivery.reset();
}

void TCustomEventSerial::ClosePort() {
  if (!FConnected) return;
  // The lines are reported off before BeforeClose, mirroring the reports that OpenPort makes after
  // AfterOpen.
  NotifyCTSChange(false);
  NotifyDSRChange(false);
  NotifyRLSDChange(false);
  NotifyBeforeClose();
  // Waking any read in poll() comes before the thread is stopped and the descriptors it was given
  // are closed.
  AbortTransfers();
  StopEventThread();
  ReleaseHandle();
  FConnected = false;
  NotifyAfterClose();
}

void TCustomEventSerial::AbortTransfers() {
  // Reads wait in poll() beside this signal; there are no writes.
  if (FAbortFd >= 0) ::eventfd_write(FAbortFd, 1);
}

// ---- Queries ----------------------------------------------------------------------------------

int32_t TCustomEventSerial::BytesWaiting() {
  int count = 0;
  // A missing handle is reported as EBADF, under the same code as a failed query.
  const int err = HandleValid() ? FSystem->InputCount(FFd, count) : EBADF;
  if (err != 0) throw EEventSerialExt(10, err, FPort);
  return count;
}

TLineSignals TCustomEventSerial::LineSignals() {
  uint32_t status = 0;
  const int err = HandleValid() ? FSystem->GetModemStatus(FFd, status) : EBADF;
  if (err != 0) throw EEventSerialExt(11, err, FPort);
  TLineSignals signals;
  // Each modem-status bit sets its own line signal; bits not tested here are ignored.
  if (status & KModemCTS) signals.Include(lsCTS);
  if (status & KModemDSR) signals.Include(lsDSR);
  if (status & KModemRing) signals.Include(lsRing);
  if (status & KModemRLSD) signals.Include(lsRLSD);
  return signals;
}

uint32_t TCustomEventSerial::TakeNewErrorFlags() {
  std::lock_guard lock(FErrorMutex);
  // The mutex keeps the baseline and the pending flags consistent between the event thread and a
  // caller of LineErrors.
  if (!FCountersKept || !HandleValid()) return 0;
  TSerialLineCounters now;
  if (FSystem->GetLineCounters(FFd, now) != 0) return 0;
  // Flags come from the counter differences since the last baseline. The baseline then moves to
  // now, so each error is counted once.
  const uint32_t flags = LineErrorFlags(*FCounterBase, now);
  *FCounterBase = now;
  // New flags are added to the pending set until LineErrors takes them. The return value holds
  // only this call's flags.
  FPendingErrorFlags |= flags;
  return flags;
}

TSerialErrors TCustomEventSerial::LineErrors() {
  int count = 0;
  const int err = HandleValid() ? FSystem->InputCount(FFd, count) : EBADF;
  if (err != 0) throw EEventSerialExt(10, err, FPort);
  // Folds the newest counter differences in before the pending set is taken.
  TakeNewErrorFlags();
  uint32_t flags = 0;
  {
    // Taking and clearing under the lock means each error is reported by exactly one call.
    std::lock_guard lock(FErrorMutex);
    flags = FPendingErrorFlags;
    FPendingErrorFlags = 0;
  }
  return LineErrorsFromFlags(flags, FParity.Check());
}

// ---- Reading -------------------------------------------------------------------------------------

int32_t TCustomEventSerial::ReadString(std::string& text, int32_t count) {
  // A negative count gives an empty buffer; the resize keeps only the bytes that arrived.
  text.assign(static_cast<std::size_t>(std::max(count, 0)), '\0');
  const int32_t got = ReadBytes(text.data(), count);
  text.resize(static_cast<std::size_t>(got));
  return got;
}

int32_t TCustomEventSerial::ReadBytes(void* buffer, int32_t count) {
  // Failures are recorded in FReadErrorCount and FLastReadError before the exception is raised.
  if (!HandleValid()) {
    ++FReadErrorCount;
    FLastReadError = EBADF;
    throw EEventSerialExt(3, EBADF, FPort);
  }
  // Zero or negative counts return 0, but only after the handle check, so a closed port still
  // raises.
  if (count <= 0) return 0;
  eventfd_t stale = 0;
  ::eventfd_read(FAbortFd, &stale);  // an abort before this read does not end it

  // The time-outs as a serial driver applies them: an interval of -1 with both
  // totals 0 returns at once; all 0 waits for the whole count; otherwise the
  // total bounds the read and the interval the gap between two bytes.
  const int32_t interval = FTimeouts.ReadInterval();
  const int32_t multiplier = FTimeouts.ReadTotalMultiplier();
  const int32_t constant = FTimeouts.ReadTotalConstant();
  const bool returnAtOnce = interval == -1 && multiplier == 0 && constant == 0;
  // With interval -1, multiplier -1 and a positive constant, the read ends at the first byte or
  // after the constant.
  const bool firstByteOnly = interval == -1 && multiplier == -1 && constant > 0;
  // With multiplier 10, constant 100 and count 5, the total is 10*5+100 = 150 ms.
  const int64_t total = firstByteOnly ? constant : static_cast<int64_t>(multiplier) * count + constant;
  // A deadline exists only for a positive total with a non-negative multiplier, or for first-byte
  // mode. With all three values 0 it is Never, and the read waits for the whole count.
  const TDeadline deadline = (total > 0 && multiplier >= 0) || firstByteOnly
                                 ? TDeadline::After(static_cast<int>(std::min<int64_t>(total, INT32_MAX)))
                                 : TDeadline::Never();
  const bool gapLimited = interval > 0;

  auto* bytes = static_cast<char*>(buffer);
  std::size_t got = 0;
  const std::size_t wanted = static_cast<std::size_t>(count);
  int failure = 0;
  for (;;) {
    std::size_t done = 0;
    const int err = FSystem->Read(FFd, bytes + got, wanted - got, done);
    got += done;
    // EAGAIN only means nothing is queued now. It goes on to the poll, while any other code ends
    // the loop and raises after the bytes are counted.
    if (err != 0 && err != EAGAIN) {
      failure = err;
      break;
    }
    // Return-at-once mode ends after one read attempt, whatever it got.
    if (got >= wanted || returnAtOnce || (firstByteOnly && got > 0)) break;
    // A read that made progress is retried at once, without polling, to drain the queue.
    if (err == 0 && done > 0) continue;
    int wait = deadline.Remaining();
    // Once a byte has come, the gap limit caps the wait. With interval 50 and 300 ms left the wait
    // is 50; with no deadline it is the interval itself.
    if (gapLimited && got > 0) wait = wait < 0 ? interval : std::min(wait, interval);
    // A wait of 0 means the deadline has passed, so the loop returns what it has.
    if (wait == 0) break;
    TPollEntry entries[2] = {{FFd, KPollRead, 0}, {FAbortFd, KPollRead, 0}};
    int ready = 0;
    const int pollErr = FSystem->Poll(entries, 2, wait, ready);
    // A poll interrupted by a signal is retried; the deadline still bounds the total wait.
    if (pollErr == EINTR) continue;
    if (pollErr != 0) {
      failure = pollErr;
      break;
    }
    if (ready == 0 || entries[1].Results != 0) break;  // time-out or aborted: what came so far
    // On hang-up or error, data still queued is read first; only an empty queue ends the read with
    // EIO.
    if (entries[0].Results & (KPollHangUp | KPollError)) {
      int queued = 0;
      if (FSystem->InputCount(FFd, queued) != 0 || queued == 0) {
        failure = EIO;  // the line hung up
        break;
      }
    }
  }
  // Bytes that arrived count even when the read then raises.
  FBytesRead.fetch_add(got);
  if (failure != 0) throw EEventSerialExt(3, failure, FPort);
  BytesWaiting();
  return static_cast<int32_t>(got);
}

// ---- Delivery ----------------------------------------------------------------------------------

void TCustomEventSerial::RunHandlers(TSerialEvents events) {
  // Each event of the set runs once, in KDeliveryOrder.
  for (TSerialEvent event : KDeliveryOrder)
    if (events.Has(event)) MessageHandler(EventMaskBit(event));
}

void TCustomEventSerial::MessageHandler(uint32_t code) {
  // Handlers that run after the port closed, including posted ones, do nothing.
  if (!FConnected) return;
  switch (code) {
    case KEvMaskError: {
      // An error event whose flags come to nothing fires no hook.
      const TSerialErrors errors = LineErrors();
      if (!errors.Empty()) NotifyError(errors);
      break;
    }
    case KEvMaskRxChar: {
      // The count is read when the handler runs, so a posted handler sees what is queued then; a
      // queue already drained fires no hook.
      const int32_t count = BytesWaiting();
      if (count > 0) NotifyRxChar(count);
      break;
    }
    case KEvMaskTxEmpty:
      NotifyTxEmpty();
      break;
    case KEvMaskBreak:
      NotifyBreak();
      break;
    case KEvMaskRing:
      NotifyRing();
      break;
    case KEvMaskCTS:
      // Each line event queries the present state instead of trusting the event, so the hook gets
      // the current level.
      NotifyCTSChange(LineSignals().Has(lsCTS));
      break;
    case KEvMaskDSR:
      NotifyDSRChange(LineSignals().Has(lsDSR));
      break;
    case KEvMaskRxFlag:
      NotifyRxFlag();
      break;
    case KEvMaskRLSD:
      NotifyRLSDChange(LineSignals().Has(lsRLSD));
      break;
    case KEvMaskRx80Full:
      NotifyRx80Full();
      break;
    default:
      break;
  }
}

bool TCustomEventSerial::DeliverEvents(TSerialEvents events) {
  // Local copies keep the delivery state and the dispatcher alive inside posted handlers, even
  // after StopEventThread resets FDelivery.
  const std::shared_ptr<TEventDelivery> delivery = FDelivery;
  const std::shared_ptr<IEventDispatcher> dispatcher = FDispatcher;
  switch (FSyncMethod) {
    case smDisableEvents:
      // Events are dropped and the thread goes on.
      return true;
    case smWindowSync:
      // One handler is posted for each event, and the thread does not wait for them.
      for (TSerialEvent event : KDeliveryOrder) {
        if (!events.Has(event)) continue;
        const uint32_t code = EventMaskBit(event);
        auto handler = [this, delivery, code] {
          {
            std::lock_guard lock(delivery->Mutex);
            if (!delivery->Alive) return;
          }
          MessageHandler(code);  // an exception goes to the dispatcher's owner
        };
        if (dispatcher) {
          dispatcher->Post(std::move(handler));
        } else {
          try {
            handler();
          } catch (...) {
          }
        }
      }
      return true;
    case smThreadSync:
      if (dispatcher) {
        uint64_t ticket = 0;
        {
          std::lock_guard lock(delivery->Mutex);
          // Read under the lock: the wait below ends once this post has run, because Finished then
          // reaches the ticket.
          ticket = delivery->Finished + 1;
        }
        auto failed = std::make_shared<std::atomic<bool>>(false);
        dispatcher->Post([this, delivery, events, failed] {
          bool alive = false;
          {
            std::lock_guard lock(delivery->Mutex);
            alive = delivery->Alive;
          }
          if (alive) {
            try {
              RunHandlers(events);
            } catch (...) {
              failed->store(true);
            }
          }
          {
            std::lock_guard lock(delivery->Mutex);
            // Finished rises even when the port was gone or a handler raised, so the waiting
            // thread is always released.
            ++delivery->Finished;
          }
          delivery->Changed.notify_all();
        });
        std::unique_lock lock(delivery->Mutex);
        delivery->Changed.wait(lock, [&] { return delivery->Finished >= ticket || delivery->Stopping; });
        // false reports a raising handler or a stop, as the smNone case does for a failure.
        return !failed->load() && !delivery->Stopping;
      }
      // With no dispatcher, thread synchronisation runs the handlers on this thread, as smNone
      // does.
      [[fallthrough]];
    case smNone:
      try {
        RunHandlers(events);
      } catch (...) {
        return false;  // a failing handler ends the event thread
      }
      return true;
  }
  // Reached only for a method outside the listed cases, which delivers nothing.
  return true;
}

// ---- Hooks ----------------------------------------------------------------------------------------

void TCustomEventSerial::NotifyAfterClose() {
  // Each Notify method calls its hook only when one is assigned, passing this port first.
  if (OnAfterClose) OnAfterClose(this);
}
void TCustomEventSerial::NotifyAfterOpen() {
  if (OnAfterOpen) OnAfterOpen(this);
}
void TCustomEventSerial::NotifyBeforeClose() {
  if (OnBeforeClose) OnBeforeClose(this);
}
void TCustomEventSerial::NotifyBeforeOpen() {
  if (OnBeforeOpen) OnBeforeOpen(this);
}
void TCustomEventSerial::NotifyRxChar(int32_t count) {
  if (OnRxChar) OnRxChar(this, count);
}
void TCustomEventSerial::NotifyRxBuf(const void* buffer, int32_t count) {
  if (OnRxBuf) OnRxBuf(this, buffer, count);
}
void TCustomEventSerial::NotifyTxEmpty() {
  if (OnTxEmpty) OnTxEmpty(this);
}
void TCustomEventSerial::NotifyBreak() {
  if (OnBreak) OnBreak(this);
}
void TCustomEventSerial::NotifyRing() {
  if (OnRing) OnRing(this);
}
void TCustomEventSerial::NotifyRxFlag() {
  if (OnRxFlag) OnRxFlag(this);
}
void TCustomEventSerial::NotifyCTSChange(bool onOff) {
  if (OnCTSChange) OnCTSChange(this, onOff);
}
void TCustomEventSerial::NotifyDSRChange(bool onOff) {
  if (OnDSRChange) OnDSRChange(this, onOff);
}
void TCustomEventSerial::NotifyError(TSerialErrors errors) {
  if (OnError) OnError(this, errors);
}
void TCustomEventSerial::NotifyRLSDChange(bool onOff) {
  if (OnRLSDChange) OnRLSDChange(this, onOff);
}
void TCustomEventSerial::NotifyRx80Full() {
  if (OnRx80Full) OnRx80Full(this);
}

// ---- Settings persistence ---------------------------------------------------------------------

void TCustomEventSerial::StoreSettings(ISettingsStore& store, const std::string& section) {
  const auto write = [&](const std::string& key, const std::string& value) {
    store.WriteString(section, key, value);
  };
  // FStoredProps selects the groups; keys in a group are named "Group.Field" in one flat section.
  if (FStoredProps.Has(spBasic)) {
    write("Port", FPort);
    write("BaudRate", BaudRateToStr(FBaudRate));
    // CustomBaudRate is written only when the custom rate is in use.
    if (FBaudRate == brCustom) write("CustomBaudRate", std::to_string(FCustomBaudRate));
    write("StopBits", StopBitsToStr(FStopBits));
    write("DataBits", DataBitsToStr(FDataBits));
    write("Parity", ParityToStr(FParity.Bits()));
    write("FlowControl", FlowControlToStr(FFlowControl.FlowControl()));
  }
  if (FStoredProps.Has(spOthers)) {
    write("EventChar", CharToStr(FEventChar));
    write("DiscardNull", BoolToStr(FDiscardNull));
  }
  if (FStoredProps.Has(spParity)) {
    write("Parity.Check", BoolToStr(FParity.Check()));
    write("Parity.Replace", BoolToStr(FParity.Replace()));
    write("Parity.ReplaceChar", CharToStr(FParity.ReplaceChar()));
  }
  if (FStoredProps.Has(spBuffer)) {
    write("Buffer.OutputSize", std::to_string(FBuffer.OutputSize()));
    write("Buffer.InputSize", std::to_string(FBuffer.InputSize()));
  }
  if (FStoredProps.Has(spTimeouts)) {
    write("Timeouts.ReadInterval", std::to_string(FTimeouts.ReadInterval()));
    write("Timeouts.ReadTotalConstant", std::to_string(FTimeouts.ReadTotalConstant()));
    write("Timeouts.ReadTotalMultiplier", std::to_string(FTimeouts.ReadTotalMultiplier()));
    write("Timeouts.WriteTotalConstant", std::to_string(FTimeouts.WriteTotalConstant()));
    write("Timeouts.WriteTotalMultiplier", std::to_string(FTimeouts.WriteTotalMultiplier()));
  }
  if (FStoredProps.Has(spFlowControl)) {
    write("FlowControl.ControlRTS", RTSToStr(FFlowControl.ControlRTS()));
    write("FlowControl.ControlDTR", DTRToStr(FFlowControl.ControlDTR()));
    write("FlowControl.DSRSensitivity", BoolToStr(FFlowControl.DSRSensitivity()));
    write("FlowControl.OutCTSFlow", BoolToStr(FFlowControl.OutCTSFlow()));
    write("FlowControl.OutDSRFlow", BoolToStr(FFlowControl.OutDSRFlow()));
    write("FlowControl.TxContinueOnXoff", BoolToStr(FFlowControl.TxContinueOnXoff()));
    write("FlowControl.XonXoffIn", BoolToStr(FFlowControl.XonXoffIn()));
    write("FlowControl.XonXoffOut", BoolToStr(FFlowControl.XonXoffOut()));
    write("FlowControl.XoffChar", CharToStr(FFlowControl.XoffChar()));
    write("FlowControl.XonChar", CharToStr(FFlowControl.XonChar()));
  }
}

namespace {
// A number as the settings store holds it; Default when it is none, or when it
// lies outside the 32 bits of the setting (cutting it would make another one).
int32_t NumberOr(const std::optional<std::string>& text, int32_t fallback) {
  if (!text || text->empty()) return fallback;
  try {
    std::size_t used = 0;
    // stol raises on text that is not a number or that does not fit a long; the catch turns that
    // into Default.
    const long value = std::stol(*text, &used);
    // "12ab" stops early and is rejected. "4294967296" fits a 64-bit long but not 32 bits, so it
    // gives Default.
    if (used != text->size() || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max())
      return fallback;
    return static_cast<int32_t>(value);
  } catch (...) {
    return fallback;
  }
}
}  // namespace

void TCustomEventSerial::LoadSettings(const ISettingsStore& store, const std::string& section) {
  // A missing key reaches the converters as an empty string.
  const auto read = [&](const std::string& key) { return store.ReadString(section, key).value_or(""); };
  const auto number = [&](const std::string& key, int32_t current) {
    return NumberOr(store.ReadString(section, key), current);
  };
  if (FStoredProps.Has(spBasic)) {
    // On an open port SetPort reopens under the stored name, as its setter does.
    SetPort(read("Port"));
    SetBaudRate(StrToBaudRate(read("BaudRate")));
    // A missing or invalid custom rate falls back to 9600.
    if (FBaudRate == brCustom) SetCustomBaudRate(number("CustomBaudRate", 9600));
    SetStopBits(StrToStopBits(read("StopBits")));
    SetDataBits(StrToDataBits(read("DataBits")));
    // Parity and flow control are set on their members directly. An open port's line takes them
    // only at a later UpdateLineSettings call.
    FParity.SetBits(StrToParity(read("Parity")));
    FFlowControl.SetFlowControl(StrToFlowControl(read("FlowControl")));
  }
  if (FStoredProps.Has(spOthers)) {
    SetEventChar(StrToChar(read("EventChar")));
    SetDiscardNull(StrToBool(read("DiscardNull")));
  }
  if (FStoredProps.Has(spParity)) {
    FParity.SetCheck(StrToBool(read("Parity.Check")));
    FParity.SetReplace(StrToBool(read("Parity.Replace")));
    FParity.SetReplaceChar(StrToChar(read("Parity.ReplaceChar")));
  }
  if (FStoredProps.Has(spBuffer)) {
    // Missing or invalid numbers keep the current values.
    FBuffer.SetOutputSize(number("Buffer.OutputSize", FBuffer.OutputSize()));
    FBuffer.SetInputSize(number("Buffer.InputSize", FBuffer.InputSize()));
  }
  if (FStoredProps.Has(spTimeouts)) {
    FTimeouts.SetReadInterval(number("Timeouts.ReadInterval", FTimeouts.ReadInterval()));
    FTimeouts.SetReadTotalConstant(number("Timeouts.ReadTotalConstant", FTimeouts.ReadTotalConstant()));
    FTimeouts.SetReadTotalMultiplier(number("Timeouts.ReadTotalMultiplier", FTimeouts.ReadTotalMultiplier()));
    FTimeouts.SetWriteTotalConstant(number("Timeouts.WriteTotalConstant", FTimeouts.WriteTotalConstant()));
    FTimeouts.SetWriteTotalMultiplier(
        number("Timeouts.WriteTotalMultiplier", FTimeouts.WriteTotalMultiplier()));
  }
  if (FStoredProps.Has(spFlowControl)) {
    FFlowControl.SetControlRTS(StrToRTS(read("FlowControl.ControlRTS")));
    FFlowControl.SetControlDTR(StrToDTR(read("FlowControl.ControlDTR")));
    FFlowControl.SetDSRSensitivity(StrToBool(read("FlowControl.DSRSensitivity")));
    FFlowControl.SetOutCTSFlow(StrToBool(read("FlowControl.OutCTSFlow")));
    FFlowControl.SetOutDSRFlow(StrToBool(read("FlowControl.OutDSRFlow")));
    FFlowControl.SetTxContinueOnXoff(StrToBool(read("FlowControl.TxContinueOnXoff")));
    FFlowControl.SetXonXoffIn(StrToBool(read("FlowControl.XonXoffIn")));
    FFlowControl.SetXonXoffOut(StrToBool(read("FlowControl.XonXoffOut")));
    FFlowControl.SetXoffChar(StrToChar(read("FlowControl.XoffChar")));
    FFlowControl.SetXonChar(StrToChar(read("FlowControl.XonChar")));
  }
}

void TCustomEventSerial::StoreIniSettings(ISettingsStore& iniFile) {
  // The port's FName is the section, so each named port has its own section.
  StoreSettings(iniFile, FName);
}

void TCustomEventSerial::LoadIniSettings(const ISettingsStore& iniFile) {
  LoadSettings(iniFile, FName);
}

// Linux has no registry: a "key" is a store of named values without sections.
void TCustomEventSerial::StoreRegistrySettings(ISettingsStore& key) {
  // The empty section stands for a store without sections.
  StoreSettings(key, "");
}

void TCustomEventSerial::LoadRegistrySettings(const ISettingsStore& key) {
  LoadSettings(key, "");
}

}  // namespace pdvconf
