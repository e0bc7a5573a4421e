#pragma once
// The checks a configuration passes before anything of it is written: no
// value empty, in the order the supervisor is told of them, and every value
// the printer row stores within its column.

#include <optional>

#include "workstation/WorkstationConfig.h"

namespace pdvconf {

/// The first value that holds nothing but blanks and control characters, in
/// the order port, configuration number, serial, model, copies, store, ECF
/// number, with its message; nullopt when none does.
std::optional<TConfigProblem> FirstEmptyValue(const TWorkstationConfig& config);

/// The first value the printer row could not store (a text longer than its
/// column, copies beyond the column's range), with the column's problem
/// named after the window's label; nullopt when all fit. Checked before
/// anything is written, since the database would refuse it only after the
/// auxiliary file was.
std::optional<TConfigProblem> FirstValueBeyondItsColumn(const TWorkstationConfig& config);

}  // namespace pdvconf
