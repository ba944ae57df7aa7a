// Tallywick: the configuration module's program.
#include "config/config.h"
#include "framework/state/program_main.h"

int main() { return tw::ProgramMain(&tw::config::Configuration); }
