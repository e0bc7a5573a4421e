#pragma once
// Rewriting the auxiliary file from the printer table: lines 1 to 11 carried
// over as stored, this workstation's fiscal data, then one station record for
// every other printer of CUPOM_IMPRESSORAS.

#include <filesystem>

#include "util/RegionalSettings.h"

namespace pdvconf {

class TDados;

/// Rewrites "Arquivo_auxiliar.txt" in folder through the data module's query
/// QUECON3, the configuration number (line 3) bound as a parameter. Dates are
/// written in the settings' short date. Reads before it writes: a missing file
/// raises EInOutError and writes nothing; on a database or disk error the old
/// file stays as it was.
void RewriteAuxFile(TDados& dados, const TRegionalSettings& settings,
                    const std::filesystem::path& folder = ".");

/// The same for the running program: its data module, the regional settings of
/// the environment, the working folder.
void RewriteAuxFile();

}  // namespace pdvconf
