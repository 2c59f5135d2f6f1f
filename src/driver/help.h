// The help text of --help: what kot is, its options from the option table, the keyword syntax,
// the keys of the displays and the line editor, and where the manual is.
#pragma once

// Writes the help text to standard output, name as the program's name.
void print_help(const char* name);
