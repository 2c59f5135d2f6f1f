#include "driver/outcome_lines.h"

#include <cstdio>

#include "base/jis_conversion.h"
#include "base/settings.h"
#include "platform/message_catalog.h"
#include "search/key_text.h"

namespace {

constexpr int kEchoLimit = 160;

bool nothing_found(const SearchOutcome& outcome) { return outcome.count == 0; }
bool too_many(const SearchOutcome& outcome) { return outcome.too_many; }
bool ambiguous_result(const SearchOutcome& outcome) { return outcome.ambiguous; }
bool several_found(const SearchOutcome& outcome) { return outcome.count > 1; }

// The report: the first line that applies is printed; one exact result prints none.
struct ReportLine {
  bool (*applies)(const SearchOutcome& outcome);
  const char* format;
};

const ReportLine kReportLines[] = {
    {nothing_found,
     N_("<<< \x8c\xa9\x93\x96\x82\xbd\x82\xe8\x82\xdc\x82\xb9\x82\xf1 >>\n")},  // 見当たりません
    {too_many,
     N_("<<< \x82\xbd\x82\xad\x82\xb3\x82\xf1\x82\xa0\x82\xe8\x82\xdc\x82\xb7 >>\n")},  // たくさんあります
    {ambiguous_result,
     N_("<<< \x9e\x42\x96\x86\x82\xc8\x8c\x9f\x8d\xf5\x82\xc5\x82\xb7 >>\n")},  // 曖昧な検索です
    {several_found, N_("<<< %d\x8d\x80\x96\xda >>\n")},                         // 項目
};

void announce_item(const KeywordOutcome& keyword) {
  if (!settings.serach_index || keyword.item < 0) return;
  if (keyword.item == 0) {
    fputs(_("\x81\x7c\x81\x7c 00:Standard Index \x81\x7c\x81\x7c\n"), stdout);  // －－ … －－
  } else {
    printf(_("\x81\x7c\x81\x7c %02d:%s \x81\x7c\x81\x7c\n"), keyword.item, keyword.item_title);
  }
}

// Writes the keyword with its Latin letters, digits and ASCII marks narrowed back to single
// bytes, as they were typed.
void print_typed_keyword(const uint8_t* keyword) {
  char text[kKeyBytes + 2];
  jis_to_typed_sjis(text, keyword, kKeyBytes);
  fputs(text, stdout);
}

void announce_guesses(const SearchOutcome& outcome, int keyword_number) {
  for (int i = 0; i < outcome.guess_count; ++i) {
    const SearchGuess& guess = outcome.guesses[i];
    if (guess.keyword_number != keyword_number) continue;
    print_typed_keyword(guess.keyword);
    fputs(" \x81\xa8 ", stdout);  // →
    print_jis(guess.searched, kKeyBytes - 2);
    printf(" (%s)", guess.reason);
    if (settings.serach_index) printf(_(" in %s"), shown_index_name(guess.index));
    fputs("\n", stdout);
  }
}

// The keyword as the messages' language writes it: in full-width letters among the Japanese
// messages, as typed among a catalog's.
void echo_keyword(const SearchOutcome& outcome, int number) {
  const KeywordOutcome& keyword = outcome.keywords[number];
  if (messages_translated()) {
    print_typed_keyword(keyword.keyword);
  } else {
    print_jis(keyword.keyword, kEchoLimit);
  }
  if (number > 0) {
    // TRANSLATORS: the entries the keyword found, the entries it narrowed and those it kept.
    printf(P_("\t%d/%d:%d \x8d\x80\x96\xda\n", keyword.narrowed), keyword.found, keyword.narrowed,
           keyword.kept);  // 項目
  } else if (keyword.ambiguous) {
    fputs(_("\t\x9e\x42\x96\x86\x82\xc8\x8c\x9f\x8d\xf5\x82\xc5\x82\xb7\n"), stdout);  // 曖昧な検索です
  } else {
    printf(P_("\t%d \x8d\x80\x96\xda\n", keyword.found), keyword.found);  // 項目
  }
}

}  // namespace

void write_keyword_lines(const SearchOutcome& outcome) {
  for (int k = 0; k < outcome.keyword_count; ++k) {
    const KeywordOutcome& keyword = outcome.keywords[k];
    announce_item(keyword);
    if (!keyword.searched) break;
    announce_guesses(outcome, k);
    if (outcome.several_keywords) echo_keyword(outcome, k);
  }
  if (outcome.read_failed) fprintf(stderr, "kot: %s\n", outcome.failure);
}

void write_report_lines(const SearchOutcome& outcome) {
  if (settings.serach_index && outcome.has_index)
    printf(_("Search Index is %s\n"), shown_index_name(outcome.index));
  if (outcome.read_failed) return;
  for (const ReportLine& line : kReportLines) {
    if (line.applies(outcome)) {
      printf(message_text(line.format), outcome.count);
      break;
    }
  }
}
