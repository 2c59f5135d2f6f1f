// The program's entry and driver: options, start-up in its fixed order, the one-shot actions, the
// keyword searches and the interactive loop. Every way out goes through exit().
#pragma once

int run_program(int argc, char** argv);

// The interactive loop: prompt, read, command or search, until a command or end of input ends it.
void interactive_loop();
