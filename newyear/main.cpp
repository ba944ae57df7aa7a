// Tallywick: the newyear program.
#include "framework/state/program_main.h"
#include "newyear/newyear.h"

int main() { return tw::ProgramMain(&tw::newyear::NewYear); }
