// Tallywick: the return entry's program.
#include "framework/state/program_main.h"
#include "outside/standins.h"

int main() { return tw::ProgramMain(&tw::outside::ReturnEntry); }
