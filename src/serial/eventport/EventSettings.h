#pragma once
// The settings objects of the event-driven port. Each setter stores a changed
// value and, when the object belongs to a port, tells the port to update the
// open line at once. Assigning one object to another copies every field.

#include <cstdint>

#include "serial/eventport/EventSerialTypes.h"

namespace pdvconf {

class TCustomEventSerial;

class TEventParity {
 public:
  explicit TEventParity(TCustomEventSerial* port = nullptr) : FPort(port) {}
  TEventParity(const TEventParity& other) : FPort(nullptr) { CopyFields(other); }
  /// Copies every field (not the port) and updates the port once.
  TEventParity& operator=(const TEventParity& other);

  TParityBits Bits() const { return FBits; }
  void SetBits(TParityBits value);
  bool Check() const { return FCheck; }
  void SetCheck(bool value);
  bool Replace() const { return FReplace; }
  void SetReplace(bool value);
  uint8_t ReplaceChar() const { return FReplaceChar; }
  void SetReplaceChar(uint8_t value);

 private:
  void CopyFields(const TEventParity& other);
  void Changed();
  TCustomEventSerial* FPort;
  TParityBits FBits = prNone;
  bool FCheck = false;
  bool FReplace = false;
  uint8_t FReplaceChar = 0;
};

class TEventFlowControl {
 public:
  explicit TEventFlowControl(TCustomEventSerial* port = nullptr) : FPort(port) {}
  TEventFlowControl(const TEventFlowControl& other) : FPort(nullptr) { CopyFields(other); }
  TEventFlowControl& operator=(const TEventFlowControl& other);

  bool OutCTSFlow() const { return FOutCTSFlow; }
  void SetOutCTSFlow(bool value);
  bool OutDSRFlow() const { return FOutDSRFlow; }
  void SetOutDSRFlow(bool value);
  TDTRFlowControl ControlDTR() const { return FControlDTR; }
  void SetControlDTR(TDTRFlowControl value);
  TRTSFlowControl ControlRTS() const { return FControlRTS; }
  void SetControlRTS(TRTSFlowControl value);
  bool XonXoffOut() const { return FXonXoffOut; }
  void SetXonXoffOut(bool value);
  bool XonXoffIn() const { return FXonXoffIn; }
  void SetXonXoffIn(bool value);
  bool DSRSensitivity() const { return FDSRSensitivity; }
  void SetDSRSensitivity(bool value);
  bool TxContinueOnXoff() const { return FTxContinueOnXoff; }
  void SetTxContinueOnXoff(bool value);
  uint8_t XonChar() const { return FXonChar; }
  void SetXonChar(uint8_t value);
  uint8_t XoffChar() const { return FXoffChar; }
  void SetXoffChar(uint8_t value);
  /// Derived from RTS control, CTS flow and the XON/XOFF flags.
  TFlowControl FlowControl() const;
  void SetFlowControl(TFlowControl value);

 private:
  void CopyFields(const TEventFlowControl& other);
  void Changed();
  TCustomEventSerial* FPort;
  bool FOutCTSFlow = false;
  bool FOutDSRFlow = false;
  TDTRFlowControl FControlDTR = dtrDisable;
  TRTSFlowControl FControlRTS = rtsDisable;
  bool FXonXoffOut = false;
  bool FXonXoffIn = false;
  bool FDSRSensitivity = false;
  bool FTxContinueOnXoff = false;
  uint8_t FXonChar = 0x11;
  uint8_t FXoffChar = 0x13;
};

/// Read and write time-outs in ms; a read interval of -1 with both read
/// totals 0 returns at once with what is queued, all read values 0 wait for
/// the whole count.
class TEventTimeouts {
 public:
  explicit TEventTimeouts(TCustomEventSerial* port = nullptr) : FPort(port) {}
  TEventTimeouts(const TEventTimeouts& other) : FPort(nullptr) { CopyFields(other); }
  TEventTimeouts& operator=(const TEventTimeouts& other);

  int32_t ReadInterval() const { return FReadInterval; }
  void SetReadInterval(int32_t value);
  int32_t ReadTotalMultiplier() const { return FReadTotalMultiplier; }
  void SetReadTotalMultiplier(int32_t value);
  int32_t ReadTotalConstant() const { return FReadTotalConstant; }
  void SetReadTotalConstant(int32_t value);
  int32_t WriteTotalMultiplier() const { return FWriteTotalMultiplier; }
  void SetWriteTotalMultiplier(int32_t value);
  int32_t WriteTotalConstant() const { return FWriteTotalConstant; }
  void SetWriteTotalConstant(int32_t value);

 private:
  void CopyFields(const TEventTimeouts& other);
  void Changed();
  TCustomEventSerial* FPort;
  int32_t FReadInterval = -1;
  int32_t FReadTotalMultiplier = 0;
  int32_t FReadTotalConstant = 0;
  int32_t FWriteTotalMultiplier = 100;
  int32_t FWriteTotalConstant = 1000;
};

/// Queue sizes; a positive odd size is stored one less.
class TEventBuffer {
 public:
  explicit TEventBuffer(TCustomEventSerial* port = nullptr) : FPort(port) {}
  TEventBuffer(const TEventBuffer& other) : FPort(nullptr) { CopyFields(other); }
  TEventBuffer& operator=(const TEventBuffer& other);

  int32_t InputSize() const { return FInputSize; }
  void SetInputSize(int32_t value);
  int32_t OutputSize() const { return FOutputSize; }
  void SetOutputSize(int32_t value);

 private:
  void CopyFields(const TEventBuffer& other);
  void Changed();
  TCustomEventSerial* FPort;
  int32_t FInputSize = 1024;
  int32_t FOutputSize = 1024;
};

}  // namespace pdvconf
