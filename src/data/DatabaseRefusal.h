#pragma once
// The database's common refusals as a user reads them: what happened and what
// to do, in Portuguese, with the engine's own text kept below for support.

#include <string>
#include <string_view>
#include <utility>

#include "data/DatabaseError.h"

namespace pdvconf {

/// What happened and what to do, for a refusal a user meets; empty for any
/// other text.
std::string_view RefusalExplanation(const std::string& engineText);

/// For a refusal a user meets (a row changed by another user or locked by
/// one, a text too long for its column, a number out of range, a column that
/// may not be empty, a database that cannot be reached or opened): the
/// explanation, a blank line and engineText. Any other text comes back as it
/// is.
std::string DatabaseErrorForUser(const std::string& engineText);

/// Runs operation; a database error it throws goes on carrying the user's
/// text (DatabaseErrorForUser) and the engine's code.
template <class F>
decltype(auto) ExplainingDatabaseErrors(F&& operation) {
  try {
    return std::forward<F>(operation)();
  } catch (const EDatabaseError& error) {
    throw EDatabaseError(DatabaseErrorForUser(error.what()), error.ErrorCode());
  }
}

}  // namespace pdvconf
