/*
 * Converts the port's enum settings to and from the texts they are stored as. It also converts
 * event sets to and from mask bits, and turns line-error flag words into error sets. Each enum
 * value is used as an index into a parallel table, so the order of each enum must match the order
 * of its table. Parsing compares texts case-insensitively and falls back to a fixed default when
 * no text matches.
 */
#include "serial/eventport/EventSerialTypes.h"
#include "util/AsciiCase.h"

#include <array>
#include <cctype>
#include <string_view>

namespace pdvconf {

namespace {

// Entry i is the mask bit of the event whose enum value is i. EventMaskBit, EventsToMask and
// MaskToEvents all index the table this way, so its order must follow TSerialEvent.
constexpr std::array<uint32_t, 10> KEventBits = {KEvMaskRxChar, KEvMaskTxEmpty, KEvMaskRxFlag, KEvMaskRing,
                                                 KEvMaskBreak,  KEvMaskCTS,     KEvMaskDSR,    KEvMaskError,
                                                 KEvMaskRLSD,   KEvMaskRx80Full};

// Index 0 is "Custom"; KBaudValues holds 0 at that index because BaudRateValue returns the custom
// rate for brCustom instead of reading the table.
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

// Returns the enum whose value is the index of the first text that matches case-insensitively; for
// example, "even" gives value 2 with KParityTexts. Text that matches nothing gives the fallback.
template <typename E, std::size_t N>
E Parse(const std::array<std::string_view, N>& texts, const std::string& text, E fallback) {
  for (std::size_t i = 0; i < N; ++i)
    if (SameTextAscii(texts[i], text)) return static_cast<E>(i);
  return fallback;
}

// A value past the end of the table gives an empty string rather than reading beyond the table.
template <std::size_t N>
std::string TextOf(const std::array<std::string_view, N>& texts, std::size_t index) {
  return index < N ? std::string(texts[index]) : std::string();
}

}  // namespace

uint32_t EventMaskBit(TSerialEvent event) {
  return KEventBits[static_cast<std::size_t>(event)];
}

uint32_t EventsToMask(TSerialEvents events) {
  uint32_t mask = 0;
  for (std::size_t i = 0; i < KEventBits.size(); ++i)
    if (events.Has(static_cast<TSerialEvent>(i))) mask |= KEventBits[i];
  return mask;
}

TSerialEvents MaskToEvents(uint32_t mask) {
  TSerialEvents events;
  for (std::size_t i = 0; i < KEventBits.size(); ++i)
    if (mask & KEventBits[i]) events.Include(static_cast<TSerialEvent>(i));
  return events;
}

// The 0x0004 flag becomes ceRxParity only when parityCheck is set, so a port without a parity
// check never reports parity errors. Flags not tested here are ignored.
TSerialErrors LineErrorsFromFlags(uint32_t flags, bool parityCheck) {
  TSerialErrors errors;
  if (flags & 0x0008) errors.Include(ceFrame);
  if ((flags & 0x0004) && parityCheck) errors.Include(ceRxParity);
  if (flags & 0x0002) errors.Include(ceOverrun);
  if (flags & 0x0010) errors.Include(ceBreak);
  if (flags & 0x0400) errors.Include(ceIO);
  if (flags & 0x8000) errors.Include(ceMode);
  if (flags & 0x0001) errors.Include(ceRxOver);
  if (flags & 0x0100) errors.Include(ceTxFull);
  return errors;
}

// For brCustom the custom argument is returned as it is; any other rate is read from KBaudValues
// at its enum value.
int32_t BaudRateValue(TBaudRate rate, int32_t custom) {
  return rate == brCustom ? custom : KBaudValues[static_cast<std::size_t>(rate)];
}

std::string BaudRateToStr(TBaudRate value) {
  return TextOf(KBaudTexts, value);
}
TBaudRate StrToBaudRate(const std::string& text) {
  return Parse(KBaudTexts, text, br9600);
}
std::string StopBitsToStr(TStopBits value) {
  return TextOf(KStopTexts, value);
}
TStopBits StrToStopBits(const std::string& text) {
  return Parse(KStopTexts, text, sbOneStopBit);
}
std::string DataBitsToStr(TDataBits value) {
  return TextOf(KDataTexts, value);
}
TDataBits StrToDataBits(const std::string& text) {
  return Parse(KDataTexts, text, dbEight);
}
std::string ParityToStr(TParityBits value) {
  return TextOf(KParityTexts, value);
}
TParityBits StrToParity(const std::string& text) {
  return Parse(KParityTexts, text, prNone);
}
std::string DTRToStr(TDTRFlowControl value) {
  return TextOf(KDTRTexts, value);
}
TDTRFlowControl StrToDTR(const std::string& text) {
  return Parse(KDTRTexts, text, dtrDisable);
}
std::string RTSToStr(TRTSFlowControl value) {
  return TextOf(KRTSTexts, value);
}
TRTSFlowControl StrToRTS(const std::string& text) {
  return Parse(KRTSTexts, text, rtsDisable);
}
std::string FlowControlToStr(TFlowControl value) {
  return TextOf(KFlowTexts, value);
}
TFlowControl StrToFlowControl(const std::string& text) {
  // Unrecognised text falls back to fcCustom, not to no flow control.
  return Parse(KFlowTexts, text, fcCustom);
}

std::string BoolToStr(bool value) {
  return value ? "Yes" : "No";
}

// Only "yes", in any letter case, is true; "1", "true", "No" and empty text all give false.
bool StrToBool(const std::string& text) {
  return SameTextAscii(text, "YES");
}

// Codes from 33 to 127 are stored as the character itself. Space, control codes and codes above
// 127 are stored as '#' followed by the decimal code; for example, 13 gives "#13" and 200 gives
// "#200".
std::string CharToStr(uint8_t value) {
  if (value >= 33 && value <= 127) return std::string(1, static_cast<char>(value));
  std::string text = "#";
  text += std::to_string(value);
  return text;
}

// Empty text gives 0. A lone "#", or any text that does not start with '#', gives its first byte,
// so "AB" gives 'A'. "#" followed by one to nine digits keeps the low 8 bits of the number, so
// "#300" gives 44. Any other character, or more than nine digits, gives 0.
uint8_t StrToChar(const std::string& text) {
  if (text.empty()) return 0;
  if (text[0] != '#' || text.size() == 1) return static_cast<uint8_t>(text[0]);
  const std::string digits = text.substr(1);
  if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  return static_cast<uint8_t>(std::stol(digits) & 0xFF);
}

}  // namespace pdvconf
