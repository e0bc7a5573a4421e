// Any content of "SYS_INFO.INI": the database alias of line 1 and the shared
// folder of line 4, and the requirement file's path made from it.

#include <cstdlib>

#include "auxfiles/InstallationFiles.h"
#include "fuzz/support/FuzzInput.h"
#include "util/Util.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pdvconf;
  const auto folder = fuzz::TFuzzFolder::Path();
  fuzz::TFuzzFolder::Write(std::string(KSysInfoFileName), fuzz::AsText(data, size));
  if (ReadDatabaseAlias(folder).size() > 30) std::abort();
  if (ReadSysInfoPath(folder).find('\n') != std::string::npos) std::abort();
  RequirementFilePath(folder);
  return 0;
}
