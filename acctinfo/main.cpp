// Tallywick: the account-information program.
#include "acctinfo/acctinfo.h"
#include "framework/state/program_main.h"

int main() { return tw::ProgramMain(&tw::acctinfo::InfTwick); }
