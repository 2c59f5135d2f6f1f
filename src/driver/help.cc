/*
 * Prints the help in three parts: the introduction and usage line with the program's name, one
 * line for each entry of the option table, and a fixed block on keywords, keys, configuration and
 * language. The option lines are built from the same table that defines the options, so a new
 * option appears here without a change. The fixed block is plain text and has to be kept in step
 * with the program by hand. Each text is looked up in the message catalogue as it is printed, so
 * the language must be set up before the call.
 */
#include "driver/help.h"

#include <cstdio>
#include <cstring>

#include "driver/options.h"
#include "platform/message_catalog.h"

namespace {

// A minimum and not a limit: a longer form is printed whole and pushes its help text to the right.
constexpr int kFormWidth = 24;  // the few words of each option begin after this and a blank

// N_ only marks a text for translation, since a constant table cannot hold the result of a lookup;
// the lookup is made in print_help. Each element is one printed line without its line end, and
// also one message, so a changed line needs its translation changed too.
const char* const kAfterOptions[] = {
    "",
    N_("Keywords (several narrow what the first found; separated by blanks, tabs or =):"),
    N_("  word*  prefix search       *word  suffix search       +word  word index"),
    N_("  @word  cross index         n:word  multi-search item n (see /multilist)"),
    N_("A keyword that finds nothing is tried again, each guess announced: a wildcard"),
    N_("on a mixed key, the other kana script, romaji (ringo) and the dictionary forms"),
    N_("of a conjugated word. --no-guess or /guess off searches only as typed."),
    N_("/text WORDS (or --text) lists the entries whose text holds every word, in any"),
    N_("case and kana script, \"two words\" as one; with -X each entry leads into it."),
    N_("Commands begin with / (/help lists them, /quit ends)."),
    "",
    N_("Keys:"),
    N_("  view    j Enter: line on, k: line back, space f: page on, b: page back,"),
    N_("          s: screen to the log, q ESC: leave, Tab Shift-Tab: next, previous"),
    N_("          reference, Enter: show it, left: back where the view was"),
    N_("  menu    n j space: next item, p k u: previous, Enter: show it, q ESC: leave"),
    N_("  pause   any key goes on at --- more ---, ESC stops the listing"),
    N_("  line    on a UTF-8 terminal: libedit's Emacs keys (or ~/.editrc), up down:"),
    N_("          history (kept in $XDG_STATE_HOME/kot/history), Tab: complete a"),
    N_("          heading, Tab Tab: list them, Ctrl-D on an empty line: end"),
    N_("  -h      left right, Backspace, Delete, Ctrl-A: end (takes back earlier text),"),
    N_("          Ctrl-X: clear, Ctrl-R Ctrl-E: history, up down: search the history,"),
    N_("          Ctrl-D: the other line, Home End: start and end of the text,"),
    N_("          Ctrl-L: draw again"),
    N_("  all     Ctrl-L draws the view and the menu again, Ctrl-Z stops kot (then fg),"),
    N_("          Ctrl-C ends kot"),
    "",
    N_("Without -f, -q and KOT_DRIVES, $XDG_CONFIG_HOME/kot/kot.conf (or"),
    N_("~/.config/kot/kot.conf) is read as the configuration file of -q."),
    "",
    N_("The terminal speaks UTF-8 when the locale's character set is UTF-8 (LC_ALL,"),
    N_("LANG) or with -u, else Shift-JIS: LC_ALL=C gives Shift-JIS on any terminal."),
    N_("The messages are English when the language is (LANG=en_US.UTF-8, LANGUAGE=fr:en),"),
    N_("else Japanese, as in the C and POSIX locales (C.UTF-8 too)."),
    "",
    N_("The manual: man kot (doc/kot.1 in the source tree)."),
};

}  // namespace

// The name goes through %s in both translated formats, so a translation must keep exactly that one
// placeholder.
void print_help(const char* name) {
  printf(_("%s views and searches Japanese electronic dictionaries on CD-ROM and images.\n\n"), name);
  printf(_("Usage: %s [options] [keyword ...]\n\nOptions (also taken from ZAVIZE):\n"), name);
  for (int i = 0; i < kOptionCount; ++i) {
    const OptionSpec& option = kOptionTable[i];
    char form[64];
    // Values from kLongOnlyOption up are no characters to print, so such an option shows its long
    // name alone. The six blanks are as wide as "  -f, ", which puts the long names of both kinds
    // in one column.
    int n = option.letter < kLongOnlyOption
                ? snprintf(form, sizeof form, "  -%c, --%s", option.letter, option.name)
                : snprintf(form, sizeof form, "      --%s", option.name);
    // n is the length written so far, and the argument's name is appended there, over the NUL.
    // Names in the table must keep n below the 64 bytes of form.
    if (option.argument_name)
      snprintf(form + n, sizeof form - static_cast<size_t>(n), " %s", option.argument_name);
    printf("%-*s %s\n", kFormWidth, form, _(option.help));
  }
  // A blank line skips the lookup, because a gettext catalogue keeps its header under the empty
  // message and would return that.
  for (const char* line : kAfterOptions) printf("%s\n", line[0] ? _(line) : line);
}
