#include "driver/help.h"

#include <cstdio>
#include <cstring>

#include "driver/options.h"

namespace {

constexpr int kFormWidth = 24;  // the few words of each option begin after this and a blank

const char* const kAfterOptions[] = {
    "",
    "Keywords (several narrow what the first found; separated by blanks, tabs or =):",
    "  word*  prefix search       *word  suffix search       +word  word index",
    "  @word  cross index         n:word  multi-search item n (see /multilist)",
    "A keyword that finds nothing is tried again, each guess announced: a wildcard",
    "on a mixed key, the other kana script, romaji (ringo) and the dictionary forms",
    "of a conjugated word. --no-guess or /guess off searches only as typed.",
    "Commands begin with / (/help lists them, /quit ends).",
    "",
    "Keys:",
    "  view    j Enter: line on, k: line back, space f: page on, b: page back,",
    "          s: screen to the log, q ESC: leave, Tab Shift-Tab: next, previous",
    "          reference, Enter: show it, left: back where the view was",
    "  menu    n j space: next item, p k u: previous, Enter: show it, q ESC: leave",
    "  pause   any key goes on at --- more ---, ESC stops the listing",
    "  editor  left right, Backspace, Delete, Ctrl-A: end (takes back earlier text),",
    "          Ctrl-X: clear, Ctrl-R Ctrl-E: history, up down: search the history,",
    "          Ctrl-D: the other line, Home End: start and end of the text,",
    "          Ctrl-L: draw again",
    "  all     Ctrl-L draws the view and the menu again, Ctrl-Z stops kot (then fg),",
    "          Ctrl-C ends kot",
    "",
    "Without -f, -q and KOT_DRIVES, $XDG_CONFIG_HOME/kot/kot.conf (or",
    "~/.config/kot/kot.conf) is read as the configuration file of -q.",
    "",
    "The terminal speaks UTF-8 when the locale's character set is UTF-8 (LC_ALL,",
    "LANG) or with -u, else Shift-JIS: LC_ALL=C gives Shift-JIS on any terminal.",
    "",
    "The manual: man kot (doc/kot.1 in the source tree).",
};

}  // namespace

void print_help(const char* name) {
  printf("%s views and searches Japanese electronic dictionaries on CD-ROM and images.\n\n", name);
  printf("Usage: %s [options] [keyword ...]\n\nOptions (also taken from ZAVIZE):\n", name);
  for (int i = 0; i < kOptionCount; ++i) {
    const OptionSpec& option = kOptionTable[i];
    char form[64];
    int n = option.letter < kLongOnlyOption
                ? snprintf(form, sizeof form, "  -%c, --%s", option.letter, option.name)
                : snprintf(form, sizeof form, "      --%s", option.name);
    if (option.argument_name)
      snprintf(form + n, sizeof form - static_cast<size_t>(n), " %s", option.argument_name);
    printf("%-*s %s\n", kFormWidth, form, option.help);
  }
  for (const char* line : kAfterOptions) printf("%s\n", line);
}
