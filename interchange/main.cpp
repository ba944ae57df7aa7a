// diftwick: the interchange-file module.
#include "framework/state/program_main.h"
#include "interchange/interchange.h"

int main() { return tw::ProgramMain(&tw::interchange::DifTwick); }
