// Any content of the event-driven port's ini file: read by the ini reader and
// loaded into a port's settings (the port stays closed). Settings loaded from
// any file must store and load back to the same file.

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "fuzz/support/FuzzInput.h"
#include "serial/eventport/EventSerial.h"
#include "serial/eventport/IniFile.h"

namespace {

std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Loads the port's settings from the ini file at from, stores them in a new
// ini file at to and returns what was stored.
std::string LoadAndStore(const std::filesystem::path& from, const std::filesystem::path& to) {
  using namespace pdvconf;
  TCustomEventSerial port;
  port.SetName("ComPort");
  port.SetStoredProps({spBasic, spFlowControl, spBuffer, spTimeouts, spParity, spOthers});
  port.LoadIniSettings(TIniFile(from));
  std::filesystem::remove(to);
  TIniFile stored(to);
  port.StoreIniSettings(stored);
  return Contents(to);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pdvconf;
  const auto folder = fuzz::TFuzzFolder::Path();
  const auto path = fuzz::TFuzzFolder::Write("porta.ini", fuzz::AsText(data, size));

  const TIniFile ini(path);
  ini.ReadString("ComPort", "BaudRate");
  ini.ReadString("", "");

  const std::string first = LoadAndStore(path, folder / "primeira.ini");
  const std::string second = LoadAndStore(folder / "primeira.ini", folder / "segunda.ini");
  if (first != second) std::abort();
  return 0;
}
