// pdvconf-demo [--reset] FOLDER: lays out the demo installation in FOLDER.
#include <iostream>
#include <string>

#include "demo/DemoInstallation.h"
#include "util/Cp1252.h"

int main(int argc, char** argv) {
  bool reset = false;
  std::string folder;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--reset") {
      reset = true;
    } else if (arg == "--help" || arg == "-h") {
      std::cout << "Uso: pdvconf-demo [--reset] PASTA\n"
                   "Prepara em PASTA uma instalação de demonstração do pdvconf: pasta bin/, SYS_INFO.INI,\n"
                   "pasta compartilhada e banco de dados Firebird (motor embutido) com dados de exemplo.\n"
                   "Um banco já existente é mantido; --reset o recria.\n";
      return 0;
    } else if (folder.empty()) {
      folder = arg;
    } else {
      std::cerr << "pdvconf-demo: argumento inesperado: " << arg << "\n";
      return 2;
    }
  }
  if (folder.empty()) {
    std::cerr << "Uso: pdvconf-demo [--reset] PASTA\n";
    return 2;
  }
  try {
    const auto demo = pdvconf::LayOutDemoInstallation(folder, reset);
    std::cout << "Instalação de demonstração em " << demo.Folder.string() << "\n"
              << (demo.DatabaseCreated ? "  banco de dados criado: " : "  banco de dados mantido: ")
              << demo.Database.string() << "\n";
  } catch (const std::exception& error) {
    std::cerr << "pdvconf-demo: " << pdvconf::Cp1252ToUtf8(error.what()) << "\n";
    return 1;
  }
  return 0;
}
