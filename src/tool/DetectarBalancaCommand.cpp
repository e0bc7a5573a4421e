// pdvconf-tool detectar-balanca: for a technician facing a scale of unknown
// model and line settings. Every model is tried on the common settings with a
// short time-out; every combination that gave a reading is reported, and the
// scale panel's settings to choose are printed.

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>
#include <ostream>

#include "scale/Balanca.h"
#include "scale/BalancaModelo.h"
#include "scale/NumberText.h"
#include "scale/TextoVisivel.h"
#include "scale/WeightResult.h"
#include "serial/device/Device.h"
#include "tool/ScaleToolOutput.h"
#include "tool/ToolCommand.h"
#include "util/RegionalSettings.h"

namespace pdvconf::tool {

namespace {

struct TLineSettings {
  std::int32_t Baud;
  std::int32_t Data;
  TSerialParity Parity;
  const char* Name;        // "9600 8N1"
  const char* ParityItem;  // the panel's parity item
};

// The common settings of scales, the most frequent first.
constexpr TLineSettings KSettings[] = {
    {9600, 8, pNone, "9600 8N1", "none"}, {4800, 8, pNone, "4800 8N1", "none"},
    {2400, 8, pNone, "2400 8N1", "none"}, {9600, 7, pEven, "9600 7E1", "even"},
    {4800, 7, pEven, "4800 7E1", "even"}, {2400, 7, pEven, "2400 7E1", "even"},
};
constexpr TBalancaModelo KModels[] = {balToledo,   balFilizola, balToledo2180, balUrano,
                                      balLucasTec, balMagna,    balDigitron};
constexpr std::int32_t KDefaultTimeout = 250;
// The whole search stays under half a minute, however slow the line.
constexpr auto KBudget = std::chrono::seconds(27);

struct TFound {
  TBalancaModelo Modelo;
  const TLineSettings* Line;
  double Peso;
  std::string Resposta;
};

void PrintHelp(std::ostream& Out) {
  Out << "Uso: pdvconf-tool detectar-balanca --porta PORTA [--tempo MS] [--json]\n"
         "Tenta cada modelo de balança nas configurações de linha comuns (2400, 4800 e 9600\n"
         "baud; 8N1 e 7E1), mostra cada combinação que deu leitura e as opções do painel\n"
         "da balança a escolher. Termina em menos de 30 segundos numa linha muda.\n\n"
         "  --porta PORTA  COM1 a COM9 ou um caminho como /dev/ttyUSB0\n"
         "  --tempo MS     tempo-limite de cada tentativa (padrão 250, de 50 a 2000)\n"
         "  --json         uma linha JSON, para scripts\n\n"
         "Saída: 0 quando alguma combinação deu leitura, 1 quando nenhuma deu ou a porta\n"
         "não abriu, 2 quando a linha de comando está errada.\n";
}

int Usage(std::ostream& Err, const std::string& Message) {
  Err << "pdvconf-tool detectar-balanca: " << Message << "\n";
  PrintHelp(Err);
  return exUsage;
}

// A weight, or one of the codes with which a scale that understood the
// request says what it shows: all of them prove the model and the line.
bool IsReading(double Peso) {
  return Peso > 0 || Peso == KPesoInstavel || Peso == KPesoNegativo || Peso == KPesoSobrepeso;
}

std::string JsonText(const std::string& Utf8) {
  std::string out = "\"";
  for (const char c : Utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string JsonNumber(double Value) {
  if (!std::isfinite(Value)) return "null";
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, Value);
  return std::string(buffer, result.ptr);
}

/// One try: the model on the line settings. Port failures raise.
TFound Try(const std::string& Porta, TBalancaModelo Modelo, const TLineSettings& Line, std::int32_t Timeout) {
  TBalanca balanca;
  balanca.SetModelo(Modelo);  // first: a new model resets the line settings
  TDevice& device = balanca.Device();
  device.SetHandShake(hsNenhum);
  device.SetBaud(Line.Baud);
  device.SetData(Line.Data);
  device.SetParity(Line.Parity);
  device.SetStop(s1);
  balanca.SetPorta(Porta);
  balanca.Ativar();
  TFound found{Modelo, &Line, balanca.LePeso(Timeout), balanca.Resposta()};
  balanca.Desativar();
  return found;
}

void PrintPlain(std::ostream& Out, const std::string& Porta, const std::vector<TFound>& Found,
                bool Complete) {
  const TRegionalSettings regional = TRegionalSettings::FromEnvironment();
  if (!Complete)
    Out << "Atenção: a busca parou no limite de tempo; nem todas as combinações foram tentadas.\n";
  if (Found.empty()) {
    Out << "Nenhuma balança respondeu em " << Porta << ".\n";
    return;
  }
  Out << "Combinações que deram leitura em " << Porta << ":\n";
  for (const TFound& f : Found) {
    Out << "  " << NomeCurtoModelo(f.Modelo) << "  " << f.Line->Name << "  ";
    if (f.Peso > 0)
      Out << ForTerminal(FormatWeight(f.Peso, regional)) << " kg";
    else
      Out << "código " << static_cast<int>(f.Peso);
    Out << "  resposta: " << ForTerminal(TextoVisivel(f.Resposta)) << "\n";
  }
  const TFound& best = Found.front();
  Out << "\nNo painel da balança escolha: Balança " << NomeCurtoModelo(best.Modelo) << ", Porta " << Porta
      << ", Velocidade " << best.Line->Baud << ", Bits de dados " << best.Line->Data << ", Paridade "
      << best.Line->ParityItem << ", Stop bits s1, Handshaking Nenhum.\n";
}

void PrintJson(std::ostream& Out, const std::string& Porta, const std::vector<TFound>& Found, bool Complete) {
  Out << "{\"porta\": " << JsonText(Porta) << ", \"completa\": " << (Complete ? "true" : "false")
      << ", \"leituras\": [";
  for (std::size_t i = 0; i < Found.size(); ++i) {
    const TFound& f = Found[i];
    Out << (i ? ", " : "") << "{\"modelo\": " << JsonText(std::string(NomeCurtoModelo(f.Modelo)))
        << ", \"baud\": " << f.Line->Baud << ", \"dados\": " << f.Line->Data
        << ", \"paridade\": " << JsonText(f.Line->ParityItem)
        << ", \"stop\": \"s1\", \"peso\": " << JsonNumber(f.Peso)
        << ", \"resposta\": " << JsonText(ForTerminal(TextoVisivel(f.Resposta))) << "}";
  }
  Out << "], \"painel\": ";
  if (Found.empty()) {
    Out << "null";
  } else {
    const TFound& best = Found.front();
    Out << "{\"cmbBalanca\": " << JsonText(std::string(NomeCurtoModelo(best.Modelo)))
        << ", \"cmbPortaSerial\": " << JsonText(Porta) << ", \"cmbBaudRate\": \"" << best.Line->Baud
        << "\", \"cmbDataBits\": \"" << best.Line->Data
        << "\", \"cmbParity\": " << JsonText(best.Line->ParityItem)
        << ", \"cmbStopBits\": \"s1\", \"cmbHandShaking\": \"Nenhum\"}";
  }
  Out << "}\n";
}

int Run(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err) {
  if (WantsHelp(Args)) {
    PrintHelp(Out);
    return exOk;
  }
  std::string porta;
  std::int32_t timeout = KDefaultTimeout;
  bool json = false;
  for (std::size_t i = 0; i < Args.size(); ++i) {
    std::string option = Args[i], value;
    const std::size_t equals = option.find('=');
    const bool inlineValue = equals != std::string::npos;
    if (inlineValue) {
      value = option.substr(equals + 1);
      option.resize(equals);
    }
    if (option == "--json" && !inlineValue) {
      json = true;
      continue;
    }
    if (option != "--porta" && option != "--tempo") return Usage(Err, "opção desconhecida: " + Args[i]);
    if (!inlineValue) {
      if (i + 1 >= Args.size()) return Usage(Err, "falta o valor de " + option);
      value = Args[++i];
    }
    if (option == "--porta") {
      porta = value;
    } else {
      const auto ms = scale::WholeFromText(value);
      if (!ms || *ms < 50 || *ms > 2000) return Usage(Err, "tempo inválido: " + value);
      timeout = *ms;
    }
  }
  if (porta.empty()) return Usage(Err, "falta --porta");

  std::vector<TFound> found;
  bool complete = true;
  const auto start = std::chrono::steady_clock::now();
  try {
    for (const TLineSettings& line : KSettings) {
      for (const TBalancaModelo modelo : KModels) {
        if (std::chrono::steady_clock::now() - start > KBudget) {
          complete = false;
          break;
        }
        TFound tried = Try(porta, modelo, line, timeout);
        if (IsReading(tried.Peso)) found.push_back(std::move(tried));
      }
      if (!complete) break;
    }
  } catch (const std::exception& e) {
    Err << "pdvconf-tool detectar-balanca: " << ForTerminal(e.what()) << "\n";
    return exFailure;
  }
  if (json)
    PrintJson(Out, porta, found, complete);
  else
    PrintPlain(Out, porta, found, complete);
  return found.empty() ? exFailure : exOk;
}

const TToolCommandRegistrar KRegistrar({"detectar-balanca",
                                        "tenta cada modelo e configuração de linha e mostra o que respondeu",
                                        Run});

}  // namespace

}  // namespace pdvconf::tool
