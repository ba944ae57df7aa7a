// Tallywick: the program of one stand-in (its entry comes from the build).
#include "framework/state/program_main.h"
#include "outside/standins.h"

int main() { return tw::ProgramMain(&tw::outside::StandInEntry<TW_STANDIN_ENTRY>); }
