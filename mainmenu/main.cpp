// Tallywick: the mainmenu program.
#include "framework/state/program_main.h"
#include "mainmenu/mainmenu.h"

int main() { return tw::ProgramMain(&tw::mainmenu::MainMenu); }
