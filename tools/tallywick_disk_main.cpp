// tallywick-disk: create, dump, generate and export data diskettes.
#include <iostream>
#include <string>
#include <vector>

#include "tools/disktool/cli.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return tw::disktool::RunDiskTool(args, std::cout, std::cerr);
}
