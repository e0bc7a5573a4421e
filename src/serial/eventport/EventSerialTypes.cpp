#include "serial/eventport/EventSerialTypes.h"
#include "util/AsciiCase.h"

#include <array>
#include <cctype>
#include <string_view>

namespace pdvconf {

namespace {

constexpr std::array<uint32_t, 10> KEventBits = {KEvMaskRxChar, KEvMaskTxEmpty, KEvMaskRxFlag, KEvMaskRing,
                                                 KEvMaskBreak,  KEvMaskCTS,     KEvMaskDSR,    KEvMaskError,
                                                 KEvMaskRLSD,   KEvMaskRx80Full};

constexpr std::array<std::string_view, 16> KBaudTexts = {
    "Custom", "110",   "300",   "600",   "1200",  "2400",   "4800",   "9600",
    "14400",  "19200", "38400", "56000", "57600", "115200", "128000", "256000"};
constexpr std::array<int32_t, 16> KBaudValues = {0,     110,   300,   600,   1200,  2400,   4800,   9600,
                                                 14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000};
constexpr std::array<std::string_view, 3> KStopTexts = {"1", "1.5", "2"};
constexpr std::array<std::string_view, 4> KDataTexts = {"5", "6", "7", "8"};
constexpr std::array<std::string_view, 5> KParityTexts = {"None", "Odd", "Even", "Mark", "Space"};
constexpr std::array<std::string_view, 3> KDTRTexts = {"Disable", "Enable", "Handshake"};
constexpr std::array<std::string_view, 4> KRTSTexts = {"Disable", "Enable", "Handshake", "Toggle"};
constexpr std::array<std::string_view, 4> KFlowTexts = {"Hardware", "Software", "None", "Custom"};

template <typename E, std::size_t N>
E Parse(const std::array<std::string_view, N>& Texts, const std::string& Text, E Fallback) {
  for (std::size_t i = 0; i < N; ++i)
    if (SameTextAscii(Texts[i], Text)) return static_cast<E>(i);
  return Fallback;
}

template <std::size_t N>
std::string TextOf(const std::array<std::string_view, N>& Texts, std::size_t Index) {
  return Index < N ? std::string(Texts[Index]) : std::string();
}

}  // namespace

uint32_t EventMaskBit(TSerialEvent Event) {
  return KEventBits[static_cast<std::size_t>(Event)];
}

uint32_t EventsToMask(TSerialEvents Events) {
  uint32_t mask = 0;
  for (std::size_t i = 0; i < KEventBits.size(); ++i)
    if (Events.Has(static_cast<TSerialEvent>(i))) mask |= KEventBits[i];
  return mask;
}

TSerialEvents MaskToEvents(uint32_t Mask) {
  TSerialEvents events;
  for (std::size_t i = 0; i < KEventBits.size(); ++i)
    if (Mask & KEventBits[i]) events.Include(static_cast<TSerialEvent>(i));
  return events;
}

TSerialErrors LineErrorsFromFlags(uint32_t Flags, bool ParityCheck) {
  TSerialErrors errors;
  if (Flags & 0x0008) errors.Include(ceFrame);
  if ((Flags & 0x0004) && ParityCheck) errors.Include(ceRxParity);
  if (Flags & 0x0002) errors.Include(ceOverrun);
  if (Flags & 0x0010) errors.Include(ceBreak);
  if (Flags & 0x0400) errors.Include(ceIO);
  if (Flags & 0x8000) errors.Include(ceMode);
  if (Flags & 0x0001) errors.Include(ceRxOver);
  if (Flags & 0x0100) errors.Include(ceTxFull);
  return errors;
}

int32_t BaudRateValue(TBaudRate Rate, int32_t Custom) {
  return Rate == brCustom ? Custom : KBaudValues[static_cast<std::size_t>(Rate)];
}

std::string BaudRateToStr(TBaudRate Value) {
  return TextOf(KBaudTexts, Value);
}
TBaudRate StrToBaudRate(const std::string& Text) {
  return Parse(KBaudTexts, Text, br9600);
}
std::string StopBitsToStr(TStopBits Value) {
  return TextOf(KStopTexts, Value);
}
TStopBits StrToStopBits(const std::string& Text) {
  return Parse(KStopTexts, Text, sbOneStopBit);
}
std::string DataBitsToStr(TDataBits Value) {
  return TextOf(KDataTexts, Value);
}
TDataBits StrToDataBits(const std::string& Text) {
  return Parse(KDataTexts, Text, dbEight);
}
std::string ParityToStr(TParityBits Value) {
  return TextOf(KParityTexts, Value);
}
TParityBits StrToParity(const std::string& Text) {
  return Parse(KParityTexts, Text, prNone);
}
std::string DTRToStr(TDTRFlowControl Value) {
  return TextOf(KDTRTexts, Value);
}
TDTRFlowControl StrToDTR(const std::string& Text) {
  return Parse(KDTRTexts, Text, dtrDisable);
}
std::string RTSToStr(TRTSFlowControl Value) {
  return TextOf(KRTSTexts, Value);
}
TRTSFlowControl StrToRTS(const std::string& Text) {
  return Parse(KRTSTexts, Text, rtsDisable);
}
std::string FlowControlToStr(TFlowControl Value) {
  return TextOf(KFlowTexts, Value);
}
TFlowControl StrToFlowControl(const std::string& Text) {
  return Parse(KFlowTexts, Text, fcCustom);
}

std::string BoolToStr(bool Value) {
  return Value ? "Yes" : "No";
}

bool StrToBool(const std::string& Text) {
  return SameTextAscii(Text, "YES");
}

std::string CharToStr(uint8_t Value) {
  if (Value >= 33 && Value <= 127) return std::string(1, static_cast<char>(Value));
  std::string text = "#";
  text += std::to_string(Value);
  return text;
}

uint8_t StrToChar(const std::string& Text) {
  if (Text.empty()) return 0;
  if (Text[0] != '#' || Text.size() == 1) return static_cast<uint8_t>(Text[0]);
  const std::string digits = Text.substr(1);
  if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  return static_cast<uint8_t>(std::stol(digits) & 0xFF);
}

}  // namespace pdvconf
