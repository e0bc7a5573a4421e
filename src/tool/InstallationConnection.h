#pragma once
// The support tool's connection to an installation, made as the program
// makes it: the database that the installation's "SYS_INFO.INI" names, on
// the embedded engine or a server, through the one data module. Messages the
// data module shows go to a stream.

#include <filesystem>
#include <iosfwd>
#include <string_view>

#include "data/DataModule.h"
#include "tool/StreamMessages.h"

namespace pdvconf::tool {

class TInstallationConnection {
 public:
  /// Throws EInOutError when the installation file cannot be read; nothing
  /// connects before the first table opens.
  TInstallationConnection(const std::filesystem::path& folder, std::ostream& err, std::string_view prefix);

  TDados& Dados() { return FDados; }

 private:
  TStreamMessages FMessages;
  TDados FDados{FMessages};
};

}  // namespace pdvconf::tool
