/*
 * Keeps the parity, flow-control, time-out and queue-size settings of an event-driven port and
 * forwards each change to the port that owns them. Every setter goes through Store, so setting the
 * value already held makes no port call. Parity and flow control call the port's line-settings
 * update, time-outs call its time-out update, and queue sizes call its buffer update. An object
 * without a port, such as one made by the copy constructor, only holds values. Assignment copies
 * every field but keeps the target's own port, then updates that port once.
 */
#include "serial/eventport/EventSettings.h"

#include "serial/eventport/EventSerial.h"

namespace pdvconf {

namespace {
// Stores Value when it differs and reports whether it did.
template <typename T>
bool Store(T& field, T value) {
  // The comparison is what lets a setter skip the port update when the caller passes the value
  // already held.
  if (field == value) return false;
  field = value;
  return true;
}
int32_t EvenSize(int32_t value) {
  // Rounds a positive odd size down to even, so 1025 gives 1024 and 1 gives 0; zero, negative and
  // even values pass through unchanged, so -3 stays -3.
  return (value > 0 && value % 2 != 0) ? value - 1 : value;
}
}  // namespace

// ---- Parity -------------------------------------------------------------------

void TEventParity::CopyFields(const TEventParity& other) {
  // Only values are copied; FPort stays the port this object was built with.
  FBits = other.FBits;
  FCheck = other.FCheck;
  FReplace = other.FReplace;
  FReplaceChar = other.FReplaceChar;
}

TEventParity& TEventParity::operator=(const TEventParity& other) {
  // The self-check skips only the copy: Changed still runs, so assigning an object to itself still
  // pushes the line settings to the port.
  if (this != &other) CopyFields(other);
  Changed();
  return *this;
}

void TEventParity::Changed() {
  // With no port the change stays local to this object.
  if (FPort) FPort->UpdateLineSettings();
}

void TEventParity::SetBits(TParityBits value) {
  if (Store(FBits, value)) Changed();
}
void TEventParity::SetCheck(bool value) {
  if (Store(FCheck, value)) Changed();
}
void TEventParity::SetReplace(bool value) {
  if (Store(FReplace, value)) Changed();
}
void TEventParity::SetReplaceChar(uint8_t value) {
  if (Store(FReplaceChar, value)) Changed();
}

// ---- Flow control ---------------------------------------------------------------

void TEventFlowControl::CopyFields(const TEventFlowControl& other) {
  FOutCTSFlow = other.FOutCTSFlow;
  FOutDSRFlow = other.FOutDSRFlow;
  FControlDTR = other.FControlDTR;
  FControlRTS = other.FControlRTS;
  FXonXoffOut = other.FXonXoffOut;
  FXonXoffIn = other.FXonXoffIn;
  FDSRSensitivity = other.FDSRSensitivity;
  FTxContinueOnXoff = other.FTxContinueOnXoff;
  FXonChar = other.FXonChar;
  FXoffChar = other.FXoffChar;
}

TEventFlowControl& TEventFlowControl::operator=(const TEventFlowControl& other) {
  if (this != &other) CopyFields(other);
  Changed();
  return *this;
}

void TEventFlowControl::Changed() {
  if (FPort) FPort->UpdateLineSettings();
}

void TEventFlowControl::SetOutCTSFlow(bool value) {
  if (Store(FOutCTSFlow, value)) Changed();
}
void TEventFlowControl::SetOutDSRFlow(bool value) {
  if (Store(FOutDSRFlow, value)) Changed();
}
void TEventFlowControl::SetControlDTR(TDTRFlowControl value) {
  if (Store(FControlDTR, value)) Changed();
}
void TEventFlowControl::SetControlRTS(TRTSFlowControl value) {
  if (Store(FControlRTS, value)) Changed();
}
void TEventFlowControl::SetXonXoffOut(bool value) {
  if (Store(FXonXoffOut, value)) Changed();
}
void TEventFlowControl::SetXonXoffIn(bool value) {
  if (Store(FXonXoffIn, value)) Changed();
}
void TEventFlowControl::SetDSRSensitivity(bool value) {
  if (Store(FDSRSensitivity, value)) Changed();
}
void TEventFlowControl::SetTxContinueOnXoff(bool value) {
  if (Store(FTxContinueOnXoff, value)) Changed();
}
void TEventFlowControl::SetXonChar(uint8_t value) {
  if (Store(FXonChar, value)) Changed();
}
void TEventFlowControl::SetXoffChar(uint8_t value) {
  if (Store(FXoffChar, value)) Changed();
}

TFlowControl TEventFlowControl::FlowControl() const {
  // Only three exact combinations map to named modes. For example, RTS handshake with CTS flow and
  // both XON/XOFF flags off gives fcHardware, while the same with XonXoffIn on gives fcCustom.
  // DTR, DSR and the XON/XOFF characters play no part.
  if (FControlRTS == rtsHandshake && FOutCTSFlow && !FXonXoffIn && !FXonXoffOut) return fcHardware;
  if (FControlRTS == rtsDisable && !FOutCTSFlow && FXonXoffIn && FXonXoffOut) return fcSoftware;
  if (FControlRTS == rtsDisable && !FOutCTSFlow && !FXonXoffIn && !FXonXoffOut) return fcNone;
  return fcCustom;
}

void TEventFlowControl::SetFlowControl(TFlowControl value) {
  // fcCustom changes no field and only sends the current settings to the port again.
  if (value != fcCustom) {
    // The four fields that FlowControl inspects are reset first, so a named mode lands on exactly
    // the combination that FlowControl maps back to that same mode.
    FControlRTS = rtsDisable;
    FOutCTSFlow = false;
    FXonXoffIn = false;
    FXonXoffOut = false;
    if (value == fcHardware) {
      FControlRTS = rtsHandshake;
      FOutCTSFlow = true;
    } else if (value == fcSoftware) {
      FXonXoffIn = true;
      FXonXoffOut = true;
    }
  }
  // The fields are written directly rather than through the setters, so the port gets one update
  // for the whole change, even when no field differed.
  Changed();
}

// ---- Time-outs ---------------------------------------------------------------------

void TEventTimeouts::CopyFields(const TEventTimeouts& other) {
  FReadInterval = other.FReadInterval;
  FReadTotalMultiplier = other.FReadTotalMultiplier;
  FReadTotalConstant = other.FReadTotalConstant;
  FWriteTotalMultiplier = other.FWriteTotalMultiplier;
  FWriteTotalConstant = other.FWriteTotalConstant;
}

TEventTimeouts& TEventTimeouts::operator=(const TEventTimeouts& other) {
  if (this != &other) CopyFields(other);
  Changed();
  return *this;
}

void TEventTimeouts::Changed() {
  // Time-outs go to the port's own time-out update, not to the line-settings update.
  if (FPort) FPort->UpdateTimeouts();
}

void TEventTimeouts::SetReadInterval(int32_t value) {
  if (Store(FReadInterval, value)) Changed();
}
void TEventTimeouts::SetReadTotalMultiplier(int32_t value) {
  if (Store(FReadTotalMultiplier, value)) Changed();
}
void TEventTimeouts::SetReadTotalConstant(int32_t value) {
  if (Store(FReadTotalConstant, value)) Changed();
}
void TEventTimeouts::SetWriteTotalMultiplier(int32_t value) {
  if (Store(FWriteTotalMultiplier, value)) Changed();
}
void TEventTimeouts::SetWriteTotalConstant(int32_t value) {
  if (Store(FWriteTotalConstant, value)) Changed();
}

// ---- Queue sizes ---------------------------------------------------------------------

void TEventBuffer::CopyFields(const TEventBuffer& other) {
  FInputSize = other.FInputSize;
  FOutputSize = other.FOutputSize;
}

TEventBuffer& TEventBuffer::operator=(const TEventBuffer& other) {
  if (this != &other) CopyFields(other);
  Changed();
  return *this;
}

void TEventBuffer::Changed() {
  if (FPort) FPort->UpdateBufferSizes();
}

void TEventBuffer::SetInputSize(int32_t value) {
  // The stored size is compared with the evened value, so setting 1025 while 1024 is stored
  // changes nothing and makes no port call.
  if (Store(FInputSize, EvenSize(value))) Changed();
}
void TEventBuffer::SetOutputSize(int32_t value) {
  if (Store(FOutputSize, EvenSize(value))) Changed();
}

}  // namespace pdvconf
