#pragma once
// A serial port watched by a thread of its own: characters received,
// modem-line changes and line errors become the component's events, which
// are delivered on the thread that SyncMethod selects. Data is read on
// demand, normally from the OnRxChar handler. It has no write operation.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "serial/eventport/EventDispatcher.h"
#include "serial/eventport/EventSerialErrors.h"
#include "serial/eventport/EventSerialTypes.h"
#include "serial/eventport/EventSettings.h"
#include "serial/eventport/SettingsStore.h"

namespace pdvconf {

class ISerialSystem;
struct TSerialLineCounters;
class TEventSerialThread;
struct TEventDelivery;

class TCustomEventSerial {
 public:
  using TNotifyEvent = std::function<void(TCustomEventSerial* sender)>;
  using TRxCharEvent = std::function<void(TCustomEventSerial* sender, int32_t count)>;
  using TRxBufEvent = std::function<void(TCustomEventSerial* sender, const void* buffer, int32_t count)>;
  using TSerialSignalEvent = std::function<void(TCustomEventSerial* sender, bool onOff)>;
  using TSerialErrorEvent = std::function<void(TCustomEventSerial* sender, TSerialErrors errors)>;

  TCustomEventSerial();
  /// A port whose OS calls go through System (tests show modem lines and line
  /// errors this way).
  explicit TCustomEventSerial(std::shared_ptr<ISerialSystem> system);
  /// Closes the port (never throws). A derived class that overrides the
  /// hooks closes the port in its own destructor, so that the event thread
  /// has ended before the derived part goes.
  virtual ~TCustomEventSerial();
  TCustomEventSerial(const TCustomEventSerial&) = delete;
  TCustomEventSerial& operator=(const TCustomEventSerial&) = delete;

  const std::string& Name() const { return FName; }
  void SetName(const std::string& value) { FName = value; }
  int32_t Tag() const { return FTag; }
  void SetTag(int32_t value) { FTag = value; }

  // ---- Settings -----------------------------------------------------------------
  bool Connected() const { return FConnected; }
  /// true opens, false closes; while loading it only stores the value.
  void SetConnected(bool value);
  TBaudRate BaudRate() const { return FBaudRate; }
  void SetBaudRate(TBaudRate value);
  /// The rate used with brCustom.
  int32_t CustomBaudRate() const { return FCustomBaudRate; }
  void SetCustomBaudRate(int32_t value);
  /// "COM1" (/dev/ttyS0), "\\.\COMn" or a device path such as /dev/ttyUSB0.
  const std::string& Port() const { return FPort; }
  void SetPort(const std::string& value);
  TEventParity& Parity() { return FParity; }
  const TEventParity& Parity() const { return FParity; }
  void SetParity(const TEventParity& value) { FParity = value; }
  TStopBits StopBits() const { return FStopBits; }
  void SetStopBits(TStopBits value);
  TDataBits DataBits() const { return FDataBits; }
  void SetDataBits(TDataBits value);
  bool DiscardNull() const { return FDiscardNull; }
  void SetDiscardNull(bool value);
  uint8_t EventChar() const { return FEventChar; }
  void SetEventChar(uint8_t value);
  /// The events watched; takes effect at the next OpenPort.
  TSerialEvents Events() const { return FEvents; }
  void SetEvents(TSerialEvents value) { FEvents = value; }
  TEventBuffer& Buffer() { return FBuffer; }
  const TEventBuffer& Buffer() const { return FBuffer; }
  void SetBuffer(const TEventBuffer& value) { FBuffer = value; }
  TEventFlowControl& FlowControl() { return FFlowControl; }
  const TEventFlowControl& FlowControl() const { return FFlowControl; }
  void SetFlowControl(const TEventFlowControl& value) { FFlowControl = value; }
  TEventTimeouts& Timeouts() { return FTimeouts; }
  const TEventTimeouts& Timeouts() const { return FTimeouts; }
  void SetTimeouts(const TEventTimeouts& value) { FTimeouts = value; }
  TSyncMethod SyncMethod() const { return FSyncMethod; }
  /// Raises EEventSerial code 14 when the port is open and the value changes.
  void SetSyncMethod(TSyncMethod value);
  /// Groups that the settings persistence writes and reads.
  TStoredProps StoredProps() const { return FStoredProps; }
  void SetStoredProps(TStoredProps value) { FStoredProps = value; }
  /// Kept for the settings' sake; the event thread runs at the normal priority.
  int32_t EventThreadPriority() const { return FEventThreadPriority; }
  void SetEventThreadPriority(int32_t value) { FEventThreadPriority = value; }
  /// Where smThreadSync and smWindowSync deliver (the user-interface thread).
  /// Taken from DefaultEventDispatcher() at construction; without one, those
  /// modes run the handlers on the event thread.
  const std::shared_ptr<IEventDispatcher>& Dispatcher() const { return FDispatcher; }
  void SetDispatcher(std::shared_ptr<IEventDispatcher> value) { FDispatcher = std::move(value); }

  bool ThreadCreated() const { return FThreadCreated; }
  /// Failed read starts and the OS code of the last one.
  int32_t ReadErrorCount() const { return FReadErrorCount; }
  int32_t LastReadError() const { return FLastReadError; }

  /// While the owning form loads, Connected and Port only store their values
  /// and the Update hooks do nothing; Loaded opens the port if Connected was
  /// stored true.
  void BeginLoading() { FLoading = true; }
  virtual void Loaded();
  bool Loading() const { return FLoading; }

  // ---- Events ---------------------------------------------------------------------
  TNotifyEvent OnAfterOpen, OnAfterClose, OnBeforeOpen, OnBeforeClose;
  TRxCharEvent OnRxChar;
  TRxBufEvent OnRxBuf;  // never raised
  TNotifyEvent OnTxEmpty, OnBreak, OnRing;
  TSerialSignalEvent OnCTSChange, OnDSRChange, OnRLSDChange;
  TNotifyEvent OnRxFlag;
  TSerialErrorEvent OnError;
  TNotifyEvent OnRx80Full;

  // ---- Operations -----------------------------------------------------------------
  virtual void StoreRegistrySettings(ISettingsStore& key);
  virtual void StoreIniSettings(ISettingsStore& iniFile);
  virtual void LoadRegistrySettings(const ISettingsStore& key);
  virtual void LoadIniSettings(const ISettingsStore& iniFile);
  virtual void OpenHandle();
  virtual void ReleaseHandle();
  virtual void ApplyAllSettings();

  void OpenPort();
  void ClosePort();
  /// Reads up to Count bytes into Text, waiting as the time-outs say.
  int32_t ReadString(std::string& text, int32_t count);
  int32_t ReadBytes(void* buffer, int32_t count);
  int32_t BytesWaiting();
  TLineSignals LineSignals();
  TSerialErrors LineErrors();
  /// Ends a read that is waiting.
  void AbortTransfers();

  /// Performs the action of one event code (1 rx char, 2 rx flag, 4 tx
  /// empty, 8 CTS, 16 DSR, 32 carrier, 64 break, 128 error, 256 ring, 1024 rx
  /// 80 % full) while connected: what smWindowSync hands to the
  /// user-interface thread, one call per event.
  virtual void MessageHandler(uint32_t code);

  // ---- Hooks ----------------------------------------------------------------------
  virtual void NotifyAfterClose();
  virtual void NotifyAfterOpen();
  virtual void NotifyBeforeClose();
  virtual void NotifyBeforeOpen();
  virtual void NotifyRxChar(int32_t count);
  virtual void NotifyRxBuf(const void* buffer, int32_t count);
  virtual void NotifyTxEmpty();
  virtual void NotifyBreak();
  virtual void NotifyRing();
  virtual void NotifyRxFlag();
  virtual void NotifyCTSChange(bool onOff);
  virtual void NotifyDSRChange(bool onOff);
  virtual void NotifyError(TSerialErrors errors);
  virtual void NotifyRLSDChange(bool onOff);
  virtual void NotifyRx80Full();
  virtual void UpdateLineSettings();
  virtual void UpdateTimeouts();
  virtual void UpdateBufferSizes();

 protected:
  /// Runs the handlers of the decoded events in their fixed order.
  void RunHandlers(TSerialEvents events);

 private:
  friend class TEventSerialThread;
  bool HandleValid() const { return FFd >= 0; }
  /// Hands the events over as SyncMethod says; false ends the event thread.
  bool DeliverEvents(TSerialEvents events);
  /// New line-error flags since the last query; kept for LineErrors too.
  uint32_t TakeNewErrorFlags();
  void StopEventThread();
  void StoreSettings(ISettingsStore& store, const std::string& section);
  void LoadSettings(const ISettingsStore& store, const std::string& section);

  std::shared_ptr<ISerialSystem> FSystem;
  std::shared_ptr<IEventDispatcher> FDispatcher;
  int FFd = -1;
  int FAbortFd = -1;
  std::unique_ptr<TEventSerialThread> FEventThread;
  std::shared_ptr<TEventDelivery> FDelivery;

  std::string FName;
  int32_t FTag = 0;
  bool FConnected = false;
  bool FLoading = false;
  TBaudRate FBaudRate = br9600;
  int32_t FCustomBaudRate = 9600;
  std::string FPort = "COM1";
  TEventParity FParity{this};
  TStopBits FStopBits = sbOneStopBit;
  TDataBits FDataBits = dbEight;
  bool FDiscardNull = false;
  uint8_t FEventChar = 0;
  TSerialEvents FEvents = KAllSerialEvents;
  TEventBuffer FBuffer{this};
  TEventFlowControl FFlowControl{this};
  TEventTimeouts FTimeouts{this};
  TSyncMethod FSyncMethod = smThreadSync;
  TStoredProps FStoredProps{spBasic};
  int32_t FEventThreadPriority = 0;
  bool FThreadCreated = false;
  int32_t FReadErrorCount = 0;
  int32_t FLastReadError = 0;

  // Line errors are counted by the kernel; both threads take from the same
  // base, hence the lock.
  std::mutex FErrorMutex;
  uint32_t FPendingErrorFlags = 0;
  std::unique_ptr<TSerialLineCounters> FCounterBase;  // the counters at the last look
  bool FCountersKept = false;
  // Bytes handed out by ReadBytes since the port opened: with the queue
  // length it tells the event thread how many bytes have ever arrived.
  std::atomic<uint64_t> FBytesRead{0};
};

class TEventSerial : public TCustomEventSerial {
 public:
  using TCustomEventSerial::TCustomEventSerial;
};

}  // namespace pdvconf
