// Tallywick: the payee/payor set-up program of a new diskette.
#include "framework/state/program_main.h"
#include "payees/payees.h"

int main() { return tw::ProgramMain(&tw::payees::PayTwick); }
