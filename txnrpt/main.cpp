// Tallywick: the txnrpt program.
#include "framework/state/program_main.h"
#include "txnrpt/txnrpt.h"

int main() { return tw::ProgramMain(&tw::txnrpt::TxnRpt); }
