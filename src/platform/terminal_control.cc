/*
 * Puts control sequences into stdout's buffer, in order with other output.
 */
#include "platform/terminal_control.h"

#include <cstdio>

void write_terminal_control(TerminalControl control) { fputs(terminal_control_text(control), stdout); }

void move_terminal_cursor(int row, int column) { printf("\x1b[%d;%dH", row, column); }
