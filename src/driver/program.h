// The program's entry: options and start-up in their fixed order, then the chosen front end's
// one-shot actions, keyword searches or input loop. Every way out goes through exit().
#pragma once

// Runs kot with its arguments and ZAVIZE; never returns: it ends through exit() with the front
// end's status, or 1 after a start-up failure, an option error or -W (2 with --json).
int run_program(int argc, char** argv);
