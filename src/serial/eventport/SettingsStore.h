#pragma once
// Named text values grouped in sections: what the event-driven port's
// settings persistence writes to and reads from.

#include <optional>
#include <string>

namespace pdvconf {

class ISettingsStore {
 public:
  virtual ~ISettingsStore() = default;
  virtual std::optional<std::string> ReadString(const std::string& section, const std::string& key) const = 0;
  virtual void WriteString(const std::string& section, const std::string& key, const std::string& value) = 0;
};

}  // namespace pdvconf
