#pragma once
// The command line of the tool's subcommands: a small table of the options
// each one takes, read in one way everywhere, with messages in Portuguese.
// "--opcao valor" and "--opcao=valor"; flags without a value; positional
// arguments in order; "--" ends the options, so that a value may start with
// "-". An option given again overrides what it said before, so that a script
// may add to a command line of defaults.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

#include "util/AsciiCase.h"

namespace pdvconf::tool {

/// A command line that cannot be run as written (exit code 2). The text is
/// one line in UTF-8, without the command's name.
class EToolUsage : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TOptionParser {
 public:
  using TValueSetter = std::function<void(const std::string& value)>;

  /// An option with a value; Set may raise EToolUsage for a bad value, and
  /// is called again when the option is repeated.
  TOptionParser& Value(std::string name, TValueSetter set);
  /// An option without a value; repeating it changes nothing.
  TOptionParser& Flag(std::string name, std::function<void()> set);
  /// The next positional argument; they are filled in the order declared,
  /// and one more than declared is refused.
  TOptionParser& Positional(TValueSetter set);

  /// Reads Args; raises EToolUsage at the first thing it cannot take.
  void Parse(const std::vector<std::string>& args) const;

 private:
  struct TOption {
    std::string Name;
    bool TakesValue;
    TValueSetter Set;
  };
  const TOption* Find(const std::string& name) const;

  std::vector<TOption> FOptions;
  std::vector<TValueSetter> FPositionals;
};

/// Writes a usage error as one line and where the help is; returns exUsage.
int ReportUsage(std::ostream& err, const std::string& command, const std::string& problem);

/// Value as a whole number from Min to Max, else EToolUsage naming Option and the range.
std::int32_t WholeInRange(const std::string& option, const std::string& value, std::int32_t min,
                          std::int32_t max);

/// One accepted spelling of a choice.
template <typename T>
struct TChoice {
  const char* Name;
  T Value;
};

/// The choice Value names, ignoring the case of ASCII letters; else
/// EToolUsage listing Valid, the text that says what may be given.
template <typename T>
T Choose(const std::string& option, const std::string& value, std::initializer_list<TChoice<T>> choices,
         const std::string& valid) {
  for (const auto& choice : choices)
    if (SameTextAscii(choice.Name, value)) return choice.Value;
  throw EToolUsage("valor inválido para " + option + ": " + value + " (" + valid + ")");
}

}  // namespace pdvconf::tool
