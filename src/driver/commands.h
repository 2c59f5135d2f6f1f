// The interactive commands: a line that begins with "/" names one of a fixed table of commands.
#pragma once

// Runs the command of line (its "/" first; changed in place): the word up to the first white
// space is lower-cased and must equal a command name exactly; the rest after the white space is
// the command's argument. An unknown word prints "Command Error %s\n" on stderr and gives 0.
// 0, or -1 when the command ends the interactive loop (quit, end, a failed kotselect).
int run_command(char* line);

// Lower-cases word in place; "on" gives 1, "off" gives 0, anything else current.
int parse_on_off(int current, char* word);
