// hold_database DATABASE: connects, prints "ready", and keeps the connection
// until its standard input closes.
#include <iostream>
#include <string>

#include "data/Database.h"
#include "data/Query.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  try {
    pdvconf::TDatabase database("HOLD");
    database.SetAliasName(argv[1]);
    database.Params = {"USER NAME=ROOT", "PASSWORD=581047"};
    database.Open();
    std::cout << "ready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
  } catch (const std::exception& error) {
    std::cout << "error: " << error.what() << std::endl;
    return 1;
  }
  return 0;
}
