#include "auxfiles/AuxFileContents.h"

#include "auxfiles/StationRecord.h"
#include "util/TextFile.h"
#include "util/Util.h"

namespace pdvconf {

TAuxFileContents DecodeAuxFile(const std::vector<std::string>& lines) {
  TAuxFileContents contents;
  contents.Digest = Unscramble(LineAt(lines, 1));
  contents.Line2 = LineAt(lines, 2);
  for (std::size_t n = 3; n < 3 + KStationRecordLines; ++n)
    contents.ThisStation.push_back(Unscramble(LineAt(lines, n)));
  // When the line count leaves a remainder, the last record is shorter; the inner bound stops at
  // the last line.
  for (std::size_t first = 3 + KStationRecordLines; first <= lines.size(); first += KStationRecordLines) {
    auto& record = contents.OtherStations.emplace_back();
    for (std::size_t n = first; n < first + KStationRecordLines && n <= lines.size(); ++n)
      record.push_back(Unscramble(lines[n - 1]));
  }
  return contents;
}

namespace {

constexpr std::size_t KModuleCodeIndex = 4;
constexpr std::size_t KSeparatorIndex = KStationRecordLines - 1;

bool IsDigest(const std::string& text) {
  return text.size() == 32 && text.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos;
}

bool IsModuleCode(const std::string& text) {
  return text == "1" || text == "2" || text == "3";
}

bool HasRecordForm(const std::vector<std::string>& record) {
  return (record.size() > KModuleCodeIndex && IsModuleCode(record[KModuleCodeIndex])) ||
         (record.size() > KSeparatorIndex && record[KSeparatorIndex] == KStationSeparator);
}

}  // namespace

bool HasAuxFileForm(const TAuxFileContents& contents) {
  // Any single marker suffices: the plain "1-", a 32-hex-digit digest, or a record with a valid
  // module code or the separator in its last slot.
  if (contents.Line2 == "1-" || IsDigest(contents.Digest) || HasRecordForm(contents.ThisStation)) return true;
  for (const auto& record : contents.OtherStations)
    if (HasRecordForm(record)) return true;
  return false;
}

}  // namespace pdvconf
