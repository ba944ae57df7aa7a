// Tallywick: the Set Up Transactions program.
#include "framework/state/program_main.h"
#include "payees/payees.h"

int main() { return tw::ProgramMain(&tw::payees::PerTwick); }
