// The character set of the user's locale, which decides the terminal's encoding unless -u does.
#pragma once

// Takes the locale's character type from the environment (LC_ALL, LC_CTYPE, LANG) and returns
// whether its character set is UTF-8. The C locale, an unknown locale and every other character
// set give false.
bool locale_is_utf8();
