// Tallywick: the fileutil program.
#include "fileutil/fileutil.h"
#include "framework/state/program_main.h"

int main() { return tw::ProgramMain(&tw::fileutil::FileUtil); }
