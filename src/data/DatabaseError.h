#pragma once
// Errors of the database and of the dataset layer. The text is what the user
// is shown (through ShowDatabaseError where the data module translates it):
// Firebird's own message lines joined by a line feed, or the layer's own text.

#include <stdexcept>
#include <string>

namespace pdvconf {

class EDatabaseError : public std::runtime_error {
 public:
  explicit EDatabaseError(const std::string& message, long errorCode = 0)
      : std::runtime_error(message), FErrorCode(errorCode) {}
  /// Firebird's primary error code (isc_*), 0 for the layer's own errors.
  long ErrorCode() const { return FErrorCode; }

 private:
  long FErrorCode;
};

/// The layer's text for a row that someone else changed or removed since it
/// was read; it carries "another user", which the data module recognises.
inline constexpr const char* KRecordChangedByAnotherUser =
    "Couldn't perform the edit because another user changed the record.";

}  // namespace pdvconf
