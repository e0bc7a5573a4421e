/*
 * Parses each subcommand's arguments against the options and positional slots registered on a
 * TOptionParser, calling each setter as its argument is met, so a repeated option simply calls its
 * setter again. Value, Flag and Positional only record entries. Parse walks the arguments once: it
 * splits "--name=value", otherwise takes the following argument as the value, and hands non-option
 * text to the positional setters in declaration order. Every problem becomes an EToolUsage, which
 * callers report through ReportUsage and exit with exUsage. WholeInRange is the shared check for
 * integer option values.
 */
#include "tool/OptionParser.h"

#include <cctype>
#include <optional>
#include <ostream>

#include "scale/NumberText.h"
#include "tool/ToolCommand.h"

namespace pdvconf::tool {

namespace {

/// "-5" and "-1,5" are values (a negative number), and so is "-" alone
/// (standard input, by custom); anything else that starts with "-" is an option.
bool LooksLikeOption(const std::string& arg) {
  // "--" itself looks like an option here, but Parse handles it before this test is made.
  if (arg.size() < 2 || arg[0] != '-') return false;
  const auto next = static_cast<unsigned char>(arg[1]);
  return !std::isdigit(next) && next != '.' && next != ',';
}

}  // namespace

TOptionParser& TOptionParser::Value(std::string name, TValueSetter set) {
  FOptions.push_back({std::move(name), true, std::move(set)});
  return *this;
}

TOptionParser& TOptionParser::Flag(std::string name, std::function<void()> set) {
  // Wrapping the setter so that it ignores the value lets flags and valued options share one
  // TOption shape and one Set call.
  FOptions.push_back({std::move(name), false, [set = std::move(set)](const std::string&) { set(); }});
  return *this;
}

TOptionParser& TOptionParser::Positional(TValueSetter set) {
  FPositionals.push_back(std::move(set));
  return *this;
}

// The search is linear and the first registration wins, so registering a name twice leaves the
// later entry unreachable.
const TOptionParser::TOption* TOptionParser::Find(const std::string& name) const {
  for (const auto& option : FOptions)
    if (option.Name == name) return &option;
  return nullptr;
}

void TOptionParser::Parse(const std::vector<std::string>& args) const {
  std::size_t positional = 0;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Only the first "--" ends the options; a later "--" goes to a positional setter like any
    // other text.
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (optionsEnded || !LooksLikeOption(arg)) {
      if (positional >= FPositionals.size()) throw EToolUsage("argumento inesperado: " + arg);
      FPositionals[positional++](arg);
      continue;
    }
    std::string name = arg;
    std::optional<std::string> inlineValue;
    // Only arguments beginning with "--" are split: "--vias=2" gives the name "--vias" and the
    // value "2", while "-x=1" is looked up whole.
    if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    const TOption* option = Find(name);
    if (!option) throw EToolUsage("opção desconhecida: " + name);
    if (!option->TakesValue) {
      // A flag written as "--json=1" is refused rather than the value being silently ignored.
      if (inlineValue) throw EToolUsage(name + " não leva valor");
      option->Set({});
      continue;
    }
    if (!inlineValue) {
      // An option of this command right after it is a forgotten value, not the value.
      if (i + 1 >= args.size() || Find(args[i + 1].substr(0, args[i + 1].find('='))) != nullptr)
        throw EToolUsage("falta o valor de " + name);
      inlineValue = args[++i];
    }
    option->Set(*inlineValue);
  }
}

int ReportUsage(std::ostream& err, const std::string& command, const std::string& problem) {
  err << "pdvconf-tool " << command << ": " << problem << "\n"
      << "Use \"pdvconf-tool " << command << " --help\" para ver as opções do comando.\n";
  return exUsage;
}

std::int32_t WholeInRange(const std::string& option, const std::string& value, std::int32_t min,
                          std::int32_t max) {
  const std::string range = "de " + std::to_string(min) + " a " + std::to_string(max);
  // A single leading sign is allowed: "+12" and "-3" pass the digit test, while "1.5", "-" alone
  // and the empty string fail it.
  const std::size_t sign = !value.empty() && (value[0] == '-' || value[0] == '+') ? 1 : 0;
  const bool digits = value.size() > sign && value.find_first_not_of("0123456789", sign) == std::string::npos;
  // WholeFromText is called only on strings that are all digits after the sign, so its empty
  // result here means too large for 32 bits and not malformed.
  const auto number = digits ? WholeFromText(value) : std::nullopt;
  if (!digits)
    throw EToolUsage("valor inválido para " + option + ": " + value + " (um número inteiro " + range + ")");
  // Digits that do not fit 32 bits are out of range all the same.
  if (!number || *number < min || *number > max)
    throw EToolUsage("valor fora da faixa para " + option + ": " + value + " (" + range + ")");
  return *number;
}

}  // namespace pdvconf::tool
