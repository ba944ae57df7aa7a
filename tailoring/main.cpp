// Tallywick: the program of Chart of Accounts.
#include "framework/state/program_main.h"
#include "tailoring/tailoring.h"

int main() { return tw::ProgramMain(&tw::tailoring::TlrTwick); }
