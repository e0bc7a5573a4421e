#include "serial/eventport/EventSettings.h"

#include "serial/eventport/EventSerial.h"

namespace pdvconf {

namespace {
// Stores Value when it differs and reports whether it did.
template <typename T>
bool Store(T& Field, T Value) {
  if (Field == Value) return false;
  Field = Value;
  return true;
}
int32_t EvenSize(int32_t Value) {
  return (Value > 0 && Value % 2 != 0) ? Value - 1 : Value;
}
}  // namespace

// ---- Parity -------------------------------------------------------------------

void TEventParity::CopyFields(const TEventParity& Other) {
  FBits = Other.FBits;
  FCheck = Other.FCheck;
  FReplace = Other.FReplace;
  FReplaceChar = Other.FReplaceChar;
}

TEventParity& TEventParity::operator=(const TEventParity& Other) {
  if (this != &Other) CopyFields(Other);
  Changed();
  return *this;
}

void TEventParity::Changed() {
  if (FPort) FPort->UpdateLineSettings();
}

void TEventParity::SetBits(TParityBits Value) {
  if (Store(FBits, Value)) Changed();
}
void TEventParity::SetCheck(bool Value) {
  if (Store(FCheck, Value)) Changed();
}
void TEventParity::SetReplace(bool Value) {
  if (Store(FReplace, Value)) Changed();
}
void TEventParity::SetReplaceChar(uint8_t Value) {
  if (Store(FReplaceChar, Value)) Changed();
}

// ---- Flow control ---------------------------------------------------------------

void TEventFlowControl::CopyFields(const TEventFlowControl& Other) {
  FOutCTSFlow = Other.FOutCTSFlow;
  FOutDSRFlow = Other.FOutDSRFlow;
  FControlDTR = Other.FControlDTR;
  FControlRTS = Other.FControlRTS;
  FXonXoffOut = Other.FXonXoffOut;
  FXonXoffIn = Other.FXonXoffIn;
  FDSRSensitivity = Other.FDSRSensitivity;
  FTxContinueOnXoff = Other.FTxContinueOnXoff;
  FXonChar = Other.FXonChar;
  FXoffChar = Other.FXoffChar;
}

TEventFlowControl& TEventFlowControl::operator=(const TEventFlowControl& Other) {
  if (this != &Other) CopyFields(Other);
  Changed();
  return *this;
}

void TEventFlowControl::Changed() {
  if (FPort) FPort->UpdateLineSettings();
}

void TEventFlowControl::SetOutCTSFlow(bool Value) {
  if (Store(FOutCTSFlow, Value)) Changed();
}
void TEventFlowControl::SetOutDSRFlow(bool Value) {
  if (Store(FOutDSRFlow, Value)) Changed();
}
void TEventFlowControl::SetControlDTR(TDTRFlowControl Value) {
  if (Store(FControlDTR, Value)) Changed();
}
void TEventFlowControl::SetControlRTS(TRTSFlowControl Value) {
  if (Store(FControlRTS, Value)) Changed();
}
void TEventFlowControl::SetXonXoffOut(bool Value) {
  if (Store(FXonXoffOut, Value)) Changed();
}
void TEventFlowControl::SetXonXoffIn(bool Value) {
  if (Store(FXonXoffIn, Value)) Changed();
}
void TEventFlowControl::SetDSRSensitivity(bool Value) {
  if (Store(FDSRSensitivity, Value)) Changed();
}
void TEventFlowControl::SetTxContinueOnXoff(bool Value) {
  if (Store(FTxContinueOnXoff, Value)) Changed();
}
void TEventFlowControl::SetXonChar(uint8_t Value) {
  if (Store(FXonChar, Value)) Changed();
}
void TEventFlowControl::SetXoffChar(uint8_t Value) {
  if (Store(FXoffChar, Value)) Changed();
}

TFlowControl TEventFlowControl::FlowControl() const {
  if (FControlRTS == rtsHandshake && FOutCTSFlow && !FXonXoffIn && !FXonXoffOut) return fcHardware;
  if (FControlRTS == rtsDisable && !FOutCTSFlow && FXonXoffIn && FXonXoffOut) return fcSoftware;
  if (FControlRTS == rtsDisable && !FOutCTSFlow && !FXonXoffIn && !FXonXoffOut) return fcNone;
  return fcCustom;
}

void TEventFlowControl::SetFlowControl(TFlowControl Value) {
  if (Value != fcCustom) {
    FControlRTS = rtsDisable;
    FOutCTSFlow = false;
    FXonXoffIn = false;
    FXonXoffOut = false;
    if (Value == fcHardware) {
      FControlRTS = rtsHandshake;
      FOutCTSFlow = true;
    } else if (Value == fcSoftware) {
      FXonXoffIn = true;
      FXonXoffOut = true;
    }
  }
  Changed();
}

// ---- Time-outs ---------------------------------------------------------------------

void TEventTimeouts::CopyFields(const TEventTimeouts& Other) {
  FReadInterval = Other.FReadInterval;
  FReadTotalMultiplier = Other.FReadTotalMultiplier;
  FReadTotalConstant = Other.FReadTotalConstant;
  FWriteTotalMultiplier = Other.FWriteTotalMultiplier;
  FWriteTotalConstant = Other.FWriteTotalConstant;
}

TEventTimeouts& TEventTimeouts::operator=(const TEventTimeouts& Other) {
  if (this != &Other) CopyFields(Other);
  Changed();
  return *this;
}

void TEventTimeouts::Changed() {
  if (FPort) FPort->UpdateTimeouts();
}

void TEventTimeouts::SetReadInterval(int32_t Value) {
  if (Store(FReadInterval, Value)) Changed();
}
void TEventTimeouts::SetReadTotalMultiplier(int32_t Value) {
  if (Store(FReadTotalMultiplier, Value)) Changed();
}
void TEventTimeouts::SetReadTotalConstant(int32_t Value) {
  if (Store(FReadTotalConstant, Value)) Changed();
}
void TEventTimeouts::SetWriteTotalMultiplier(int32_t Value) {
  if (Store(FWriteTotalMultiplier, Value)) Changed();
}
void TEventTimeouts::SetWriteTotalConstant(int32_t Value) {
  if (Store(FWriteTotalConstant, Value)) Changed();
}

// ---- Queue sizes ---------------------------------------------------------------------

void TEventBuffer::CopyFields(const TEventBuffer& Other) {
  FInputSize = Other.FInputSize;
  FOutputSize = Other.FOutputSize;
}

TEventBuffer& TEventBuffer::operator=(const TEventBuffer& Other) {
  if (this != &Other) CopyFields(Other);
  Changed();
  return *this;
}

void TEventBuffer::Changed() {
  if (FPort) FPort->UpdateBufferSizes();
}

void TEventBuffer::SetInputSize(int32_t Value) {
  if (Store(FInputSize, EvenSize(Value))) Changed();
}
void TEventBuffer::SetOutputSize(int32_t Value) {
  if (Store(FOutputSize, EvenSize(Value))) Changed();
}

}  // namespace pdvconf
