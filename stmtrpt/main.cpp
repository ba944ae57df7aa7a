// stmtwick: the statement report module as a program.
#include "framework/state/program_main.h"
#include "stmtrpt/stmtrpt.h"

int main() { return tw::ProgramMain(&tw::stmtrpt::StmtRpt); }
