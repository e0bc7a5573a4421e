#pragma once
// Rewriting the auxiliary file from the printer table: lines 1 to 11 carried
// over as stored, this workstation's fiscal data, then one station record for
// every other printer of CUPOM_IMPRESSORAS.

#include <filesystem>
#include <string>
#include <vector>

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

/// The save's write of the auxiliary file: head (lines 1 to 11, AuxFileHead)
/// and then the lines that RewriteAuxFile adds to them, written as the whole
/// file in one step. Writing the head alone first, then rewriting, would leave
/// a file of eleven lines without the printers' records to a crash or an
/// error between the two; here the old file stays as it was until the new one
/// is complete.
void SaveAuxFile(TDados& dados, const TRegionalSettings& settings, std::vector<std::string> head,
                 const std::filesystem::path& folder = ".");

}  // namespace pdvconf
