// Tallywick: the program of Start Again With New Accounts.
#include "framework/state/program_main.h"
#include "selection/selection.h"

int main() { return tw::ProgramMain(&tw::selection::SelTwick); }
