#include "driver/program.h"
#include <cstdlib>
int run_program(int, char**) { exit(0); }
void interactive_loop() {}
