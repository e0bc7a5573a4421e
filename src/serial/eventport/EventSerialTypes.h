#pragma once
// Enumerations and sets of the event-driven port, their platform values and
// the texts under which the settings persistence stores them.

#include <cstdint>
#include <initializer_list>
#include <string>

namespace pdvconf {

/// A set of an enumeration's values, bit n for ordinal n.
template <typename E, typename TBits>
class TEnumSet {
 public:
  constexpr TEnumSet() = default;
  constexpr TEnumSet(std::initializer_list<E> values) {
    for (E v : values) Include(v);
  }
  static constexpr TEnumSet FromBits(TBits bits) {
    TEnumSet s;
    s.FBits = bits;
    return s;
  }
  constexpr TBits Bits() const { return FBits; }
  constexpr bool Has(E value) const { return (FBits & Bit(value)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr TEnumSet& Include(E value) {
    FBits = static_cast<TBits>(FBits | Bit(value));
    return *this;
  }
  constexpr TEnumSet& Exclude(E value) {
    FBits = static_cast<TBits>(FBits & ~Bit(value));
    return *this;
  }
  friend constexpr bool operator==(TEnumSet a, TEnumSet b) { return a.FBits == b.FBits; }

 private:
  static constexpr TBits Bit(E value) { return static_cast<TBits>(TBits{1} << static_cast<int>(value)); }
  TBits FBits = 0;
};

enum TBaudRate : uint8_t {
  brCustom,
  br110,
  br300,
  br600,
  br1200,
  br2400,
  br4800,
  br9600,
  br14400,
  br19200,
  br38400,
  br56000,
  br57600,
  br115200,
  br128000,
  br256000
};
enum TStopBits : uint8_t { sbOneStopBit, sbOne5StopBits, sbTwoStopBits };
enum TDataBits : uint8_t { dbFive, dbSix, dbSeven, dbEight };
enum TParityBits : uint8_t { prNone, prOdd, prEven, prMark, prSpace };
enum TDTRFlowControl : uint8_t { dtrDisable, dtrEnable, dtrHandshake };
enum TRTSFlowControl : uint8_t { rtsDisable, rtsEnable, rtsHandshake, rtsToggle };
enum TFlowControl : uint8_t { fcHardware, fcSoftware, fcNone, fcCustom };

/// Where the event thread delivers the port's events.
enum TSyncMethod : uint8_t { smThreadSync, smWindowSync, smNone, smDisableEvents };

enum TSerialEvent : uint8_t {
  evRxChar,
  evTxEmpty,
  evRxFlag,
  evRing,
  evBreak,
  evCTS,
  evDSR,
  evError,
  evRLSD,
  evRx80Full
};
using TSerialEvents = TEnumSet<TSerialEvent, uint16_t>;
/// All ten events.
inline constexpr TSerialEvents KAllSerialEvents = TSerialEvents::FromBits(0x03FF);

enum TSerialError : uint8_t { ceFrame, ceRxParity, ceOverrun, ceBreak, ceIO, ceMode, ceRxOver, ceTxFull };
using TSerialErrors = TEnumSet<TSerialError, uint8_t>;

enum TLineSignal : uint8_t { lsCTS, lsDSR, lsRing, lsRLSD };
using TLineSignals = TEnumSet<TLineSignal, uint8_t>;

/// Groups of settings that the persistence writes and reads.
enum TStoredProp : uint8_t { spBasic, spFlowControl, spBuffer, spTimeouts, spParity, spOthers };
using TStoredProps = TEnumSet<TStoredProp, uint8_t>;

/// The platform's event bits.
inline constexpr uint32_t KEvMaskRxChar = 0x0001;
inline constexpr uint32_t KEvMaskRxFlag = 0x0002;
inline constexpr uint32_t KEvMaskTxEmpty = 0x0004;
inline constexpr uint32_t KEvMaskCTS = 0x0008;
inline constexpr uint32_t KEvMaskDSR = 0x0010;
inline constexpr uint32_t KEvMaskRLSD = 0x0020;
inline constexpr uint32_t KEvMaskBreak = 0x0040;
inline constexpr uint32_t KEvMaskError = 0x0080;
inline constexpr uint32_t KEvMaskRing = 0x0100;
inline constexpr uint32_t KEvMaskRx80Full = 0x0400;

uint32_t EventsToMask(TSerialEvents events);
TSerialEvents MaskToEvents(uint32_t mask);
/// The platform event bit of one event (also the code of its window message).
uint32_t EventMaskBit(TSerialEvent event);

/// Builds the error set from the platform's line-error flags; the parity flag
/// counts only when parity checking is on.
TSerialErrors LineErrorsFromFlags(uint32_t flags, bool parityCheck);

/// The baud rate of an enumeration value (brCustom gives Custom).
int32_t BaudRateValue(TBaudRate rate, int32_t custom);

// Texts; parsing is a case-insensitive exact match with a fallback value.
std::string BaudRateToStr(TBaudRate value);
TBaudRate StrToBaudRate(const std::string& text);
std::string StopBitsToStr(TStopBits value);
TStopBits StrToStopBits(const std::string& text);
std::string DataBitsToStr(TDataBits value);
TDataBits StrToDataBits(const std::string& text);
std::string ParityToStr(TParityBits value);
TParityBits StrToParity(const std::string& text);
std::string DTRToStr(TDTRFlowControl value);
TDTRFlowControl StrToDTR(const std::string& text);
std::string RTSToStr(TRTSFlowControl value);
TRTSFlowControl StrToRTS(const std::string& text);
std::string FlowControlToStr(TFlowControl value);
TFlowControl StrToFlowControl(const std::string& text);
std::string BoolToStr(bool value);
bool StrToBool(const std::string& text);
/// Codes 33 to 127 as themselves, others as "#" and the decimal code.
std::string CharToStr(uint8_t value);
uint8_t StrToChar(const std::string& text);

}  // namespace pdvconf
