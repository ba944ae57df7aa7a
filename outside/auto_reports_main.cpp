// Tallywick: the automatic-report set-up program.
#include "framework/state/program_main.h"
#include "outside/auto_reports.h"

int main() { return tw::ProgramMain(&tw::outside::AutoReportSetup); }
