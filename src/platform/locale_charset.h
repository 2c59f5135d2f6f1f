// The character set of the user's locale, which decides the terminal's encoding unless -u does.
#pragma once

// Takes the locale's character type from the environment (LC_ALL, LC_CTYPE, LANG) and returns
// whether its character set is UTF-8. The C locale and every other character set give false. A
// locale the system does not have (not generated on this machine) is judged by its name: the
// terminal it names still speaks what the name says ("en_US.UTF-8" gives true).
bool locale_is_utf8();

// Whether the user's locale is the C locale: the first of LC_ALL, LC_CTYPE, LANG that is set and
// not empty is "C" or "POSIX", or none is set. The displays behave as they always did there.
bool locale_is_c();
