// chktwick: the check-printing module.
#include "checks/checks.h"
#include "framework/state/program_main.h"

int main() { return tw::ProgramMain(&tw::checks::ChkTwick); }
