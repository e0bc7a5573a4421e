#include <iostream>

#include "tool/ToolCommand.h"

int main(int argc, char** argv) {
  return pdvconf::tool::RunTool({argv + 1, argv + argc}, std::cout, std::cerr);
}
