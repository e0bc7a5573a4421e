#pragma once
// What a save changed in the auxiliary file, as one line for the system log.

#include <string>

#include "auxfiles/AuxFile.h"

namespace pdvconf {

/// "porta \"COM1\" → \"COM2\", vias \"1\" → \"2\"" (UTF-8) for the values that
/// differ, or "nada mudou".
std::string StationChangesText(const TStationFields& before, const TStationFields& after);

}  // namespace pdvconf
