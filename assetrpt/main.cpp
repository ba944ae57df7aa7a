// Tallywick: the assetrpt program.
#include "assetrpt/assetrpt.h"
#include "framework/state/program_main.h"

int main() { return tw::ProgramMain(&tw::assetrpt::AssetRpt); }
