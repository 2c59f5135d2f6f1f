// kot's messages in the user's language: every message is marked where it is written, and a
// marked message is looked up in the chosen language's catalog (the message library's .mo files,
// UTF-8 inside) when one was chosen at start-up. The messages as written are Shift-JIS and so is
// what a lookup gives back: a catalog's text is converted on the way in, and the terminal
// boundary converts it with everything else on the way out.
#pragma once

// Marks a message and gives it in the user's language: the written text when no catalog is in use
// or the catalog has no text for it.
#define _(text) message_text(text)
// Marks a message that counts something (n of it) and gives it in the user's language in the
// form for n ("1 entry", "2 entries"); the written text has one form for every n.
#define P_(text, n) message_text_plural(text, n)
// Marks a message that a table holds and that is looked up where it is written (with
// message_text).
#define N_(text) text

// Chooses the language from the environment (LC_ALL, LC_MESSAGES, LANG, LANGUAGE; see
// message_language.h) and, when a catalog is chosen, makes the message library use it: the
// catalogs are under KOT_LOCALEDIR when that is set, else where `make install` puts them. A
// locale that this machine has not installed still chooses its language (it is judged by its
// name, as the terminal's character set is). utf8 tells how the catalog's characters that
// Shift-JIS lacks are carried: with UTF-8 on, as the codes that carry them to the terminal;
// otherwise as the nearest ASCII ("-" for a dash), or the geta mark. In the C locale nothing is
// loaded. Called once at start-up, after init_console.
void init_message_catalog(bool utf8);

// The message in the user's language. described is a text that lives for the run and never
// changes (a literal); the result lives for the run too. Gives described itself when no catalog
// is in use, when the catalog has no text for it, or when the room for looked-up texts is full.
const char* message_text(const char* described) __attribute__((format_arg(1)));

// message_text for a message that counts n things: the catalog's form for n.
const char* message_text_plural(const char* described, unsigned long n) __attribute__((format_arg(1)));

// A message whose translation may name the argument that follows it in its printf call while the
// written text does not (the dictionary question names the count in English). Otherwise as
// message_text; the compiler does not compare it with the arguments.
const char* message_text_unchecked(const char* described);

// Whether the messages come from a catalog (so texts that go with them, such as echoed keywords,
// are written as the catalog's language writes them).
bool messages_translated();

// Test support: back to the messages as written, the looked-up texts forgotten.
void reset_message_catalog_state();

// Test support: uses the catalogs under folder for language (an entry of the language list) as
// init_message_catalog would have chosen it; false when the message library refuses.
bool use_message_catalog(const char* folder, const char* language, bool utf8);
