// pdvconf-demo [--reset] [--] FOLDER: lays out the demo installation in FOLDER.
#include <iostream>
#include <string>

#include "demo/DemoInstallation.h"
#include "util/Cp1252.h"
#include "util/Version.h"

namespace {

constexpr const char* KUsage = "Uso: pdvconf-demo [--reset] [--] PASTA\n";

int Usage(const std::string& problem) {
  std::cerr << "pdvconf-demo: " << problem << "\n" << KUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool reset = false;
  // Once "--" is seen, every later argument, even one beginning with '-', is taken as the folder.
  bool options = true;
  std::string folder;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (options && arg == "--") {
      options = false;
    } else if (options && arg == "--reset") {
      reset = true;
    } else if (options && (arg == "--help" || arg == "-h")) {
      std::cout << KUsage
                << "Prepara em PASTA uma instalação de demonstração do pdvconf: pasta bin/, SYS_INFO.INI,\n"
                   "pasta compartilhada e banco de dados Firebird (motor embutido) com dados de exemplo.\n"
                   "Um banco já existente é mantido; --reset o recria. Inicie o pdvconf em PASTA/bin.\n\n"
                   "  --reset    recria o banco de dados de demonstração\n"
                   "  --help     mostra esta ajuda e termina\n"
                   "  --version  mostra a versão e termina\n"
                   "  --         o que vem depois é a PASTA, mesmo que comece com -\n";
      return 0;
    } else if (options && arg == "--version") {
      std::cout << "pdvconf-demo " << pdvconf::ProgramVersion() << "\n";
      return 0;
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      return Usage("opção desconhecida: " + arg);
    } else if (folder.empty()) {
      folder = arg;
    } else {
      return Usage("argumento inesperado: " + arg);
    }
  }
  // Command-line mistakes return 2 through Usage, while a failure during the layout returns 1.
  if (folder.empty()) return Usage("falta a PASTA");
  try {
    const auto demo = pdvconf::LayOutDemoInstallation(folder, reset);
    std::cout << "Instalação de demonstração em " << demo.Folder.string() << "\n"
              << (demo.DatabaseCreated ? "  banco de dados criado: " : "  banco de dados mantido: ")
              << demo.Database.string() << "\n";
  } catch (const std::exception& error) {
    // The exception text is treated as CP1252 and converted to UTF-8 before it is printed.
    std::cerr << "pdvconf-demo: " << pdvconf::Cp1252ToUtf8(error.what()) << "\n";
    return 1;
  }
  return 0;
}
