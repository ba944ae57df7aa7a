// Tallywick: the transaction module's program.
#include "framework/state/program_main.h"
#include "txnentry/txnentry.h"

int main() { return tw::ProgramMain(&tw::txnentry::EntTwick); }
