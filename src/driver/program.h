// The program's entry and driver: options, start-up in its fixed order, the one-shot actions, the
// keyword searches and the interactive loop. Every way out goes through exit().
#pragma once

// Runs kot with its arguments and ZAVIZE; never returns: it ends through exit() with 0, or 1 after
// a start-up failure, an option error or -W.
int run_program(int argc, char** argv);

// The interactive loop: prompt, read, command or search, until a command or end of input ends it.
// Lines longer than 161 characters are cut and their rest dropped; a line end of a return and a
// line feed is no part of the line.
void interactive_loop();
