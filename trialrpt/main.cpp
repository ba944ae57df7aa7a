// Tallywick: the trialrpt program.
#include "framework/state/program_main.h"
#include "trialrpt/trialrpt.h"

int main() { return tw::ProgramMain(&tw::trialrpt::TrialRpt); }
