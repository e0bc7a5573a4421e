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
  for (std::size_t first = 3 + KStationRecordLines; first <= lines.size(); first += KStationRecordLines) {
    auto& record = contents.OtherStations.emplace_back();
    for (std::size_t n = first; n < first + KStationRecordLines && n <= lines.size(); ++n)
      record.push_back(Unscramble(lines[n - 1]));
  }
  return contents;
}

}  // namespace pdvconf
