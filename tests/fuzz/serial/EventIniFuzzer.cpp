// Any content of the event-driven port's ini file: read by the ini reader and
// loaded into a port's settings (the port stays closed). Settings loaded from
// any file must store and load back to the same values. The round trip runs
// through a store in memory: rewriting the ini file at every value would set
// the pace of the whole run.

#include <cstdlib>
#include <map>
#include <utility>

#include "fuzz/support/FuzzInput.h"
#include "serial/eventport/EventSerial.h"
#include "serial/eventport/IniFile.h"

namespace {

using namespace pdvconf;

class TMemoryStore : public ISettingsStore {
 public:
  std::optional<std::string> ReadString(const std::string& Section, const std::string& Key) const override {
    const auto found = FValues.find({Section, Key});
    if (found == FValues.end()) return std::nullopt;
    return found->second;
  }
  void WriteString(const std::string& Section, const std::string& Key, const std::string& Value) override {
    FValues[{Section, Key}] = Value;
  }
  bool SameValues(const TMemoryStore& Other) const { return FValues == Other.FValues; }

 private:
  std::map<std::pair<std::string, std::string>, std::string> FValues;
};

TMemoryStore LoadAndStore(const ISettingsStore& from) {
  TCustomEventSerial port;
  port.SetName("ComPort");
  port.SetStoredProps({spBasic, spFlowControl, spBuffer, spTimeouts, spParity, spOthers});
  port.LoadIniSettings(from);
  TMemoryStore stored;
  port.StoreIniSettings(stored);
  return stored;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TIniFile ini(fuzz::TFuzzFolder::Write("porta.ini", fuzz::AsText(data, size)));
  ini.ReadString("", "");
  const TMemoryStore first = LoadAndStore(ini);
  if (!LoadAndStore(first).SameValues(first)) std::abort();
  return 0;
}
