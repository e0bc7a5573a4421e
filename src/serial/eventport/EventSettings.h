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
  explicit TEventParity(TCustomEventSerial* Port = nullptr) : FPort(Port) {}
  TEventParity(const TEventParity& Other) : FPort(nullptr) { CopyFields(Other); }
  /// Copies every field (not the port) and updates the port once.
  TEventParity& operator=(const TEventParity& Other);

  TParityBits Bits() const { return FBits; }
  void SetBits(TParityBits Value);
  bool Check() const { return FCheck; }
  void SetCheck(bool Value);
  bool Replace() const { return FReplace; }
  void SetReplace(bool Value);
  uint8_t ReplaceChar() const { return FReplaceChar; }
  void SetReplaceChar(uint8_t Value);

 private:
  void CopyFields(const TEventParity& Other);
  void Changed();
  TCustomEventSerial* FPort;
  TParityBits FBits = prNone;
  bool FCheck = false;
  bool FReplace = false;
  uint8_t FReplaceChar = 0;
};

class TEventFlowControl {
 public:
  explicit TEventFlowControl(TCustomEventSerial* Port = nullptr) : FPort(Port) {}
  TEventFlowControl(const TEventFlowControl& Other) : FPort(nullptr) { CopyFields(Other); }
  TEventFlowControl& operator=(const TEventFlowControl& Other);

  bool OutCTSFlow() const { return FOutCTSFlow; }
  void SetOutCTSFlow(bool Value);
  bool OutDSRFlow() const { return FOutDSRFlow; }
  void SetOutDSRFlow(bool Value);
  TDTRFlowControl ControlDTR() const { return FControlDTR; }
  void SetControlDTR(TDTRFlowControl Value);
  TRTSFlowControl ControlRTS() const { return FControlRTS; }
  void SetControlRTS(TRTSFlowControl Value);
  bool XonXoffOut() const { return FXonXoffOut; }
  void SetXonXoffOut(bool Value);
  bool XonXoffIn() const { return FXonXoffIn; }
  void SetXonXoffIn(bool Value);
  bool DSRSensitivity() const { return FDSRSensitivity; }
  void SetDSRSensitivity(bool Value);
  bool TxContinueOnXoff() const { return FTxContinueOnXoff; }
  void SetTxContinueOnXoff(bool Value);
  uint8_t XonChar() const { return FXonChar; }
  void SetXonChar(uint8_t Value);
  uint8_t XoffChar() const { return FXoffChar; }
  void SetXoffChar(uint8_t Value);
  /// Derived from RTS control, CTS flow and the XON/XOFF flags.
  TFlowControl FlowControl() const;
  void SetFlowControl(TFlowControl Value);

 private:
  void CopyFields(const TEventFlowControl& Other);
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
  explicit TEventTimeouts(TCustomEventSerial* Port = nullptr) : FPort(Port) {}
  TEventTimeouts(const TEventTimeouts& Other) : FPort(nullptr) { CopyFields(Other); }
  TEventTimeouts& operator=(const TEventTimeouts& Other);

  int32_t ReadInterval() const { return FReadInterval; }
  void SetReadInterval(int32_t Value);
  int32_t ReadTotalMultiplier() const { return FReadTotalMultiplier; }
  void SetReadTotalMultiplier(int32_t Value);
  int32_t ReadTotalConstant() const { return FReadTotalConstant; }
  void SetReadTotalConstant(int32_t Value);
  int32_t WriteTotalMultiplier() const { return FWriteTotalMultiplier; }
  void SetWriteTotalMultiplier(int32_t Value);
  int32_t WriteTotalConstant() const { return FWriteTotalConstant; }
  void SetWriteTotalConstant(int32_t Value);

 private:
  void CopyFields(const TEventTimeouts& Other);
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
  explicit TEventBuffer(TCustomEventSerial* Port = nullptr) : FPort(Port) {}
  TEventBuffer(const TEventBuffer& Other) : FPort(nullptr) { CopyFields(Other); }
  TEventBuffer& operator=(const TEventBuffer& Other);

  int32_t InputSize() const { return FInputSize; }
  void SetInputSize(int32_t Value);
  int32_t OutputSize() const { return FOutputSize; }
  void SetOutputSize(int32_t Value);

 private:
  void CopyFields(const TEventBuffer& Other);
  void Changed();
  TCustomEventSerial* FPort;
  int32_t FInputSize = 1024;
  int32_t FOutputSize = 1024;
};

}  // namespace pdvconf
