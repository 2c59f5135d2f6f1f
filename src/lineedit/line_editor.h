// The line editor with history: one typed line edited in place on the console, with two edit
// buffers and a 1024-byte ring of earlier lines.
#pragma once

// Reads one line into out, ended by a line feed and a NUL (at most 127 bytes). w is the width.
char* edit_line(char* out, int w);

void reset_line_editor_state();
