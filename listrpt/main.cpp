// Tallywick: the listrpt program.
#include "framework/state/program_main.h"
#include "listrpt/listrpt.h"

int main() { return tw::ProgramMain(&tw::listrpt::ListRpt); }
