// The interactive commands: a line that begins with "/" names one of a fixed table of commands.
#pragma once

// Runs the command of line (its "/" first; changed in place). 0, or -1 to end the loop.
int run_command(char* line);

// Lower-cases word in place; "on" gives 1, "off" gives 0, anything else current.
int parse_on_off(int current, char* word);
