/*
 * Builds a small dictionary image in memory and lists which of its entries each search should
 * find. Every entry is composed in a TextWriter and added to one body area, which yields its
 * position; heading and position are stored at the same index. The expectations name entries by
 * heading, so changing an entry's words or heading means checking them too. Both results are built
 * on first use and then shared.
 */
#include "full_text_fixture.h"

#include "disc_builder/body_text_writer.h"

namespace testing_support {

namespace {

using disc_builder::TextWriter;

// An entry: heading, then each gloss on a line of its own, its tag emphasised.
TextWriter entry(const std::string& heading) {
  return TextWriter().indent(1).unit(0x1F41).unit(0x0100).text(heading).unit(0x1F61).line_end();
}
TextWriter& gloss(TextWriter& text, const std::string& tag, const std::string& words) {
  text.indent(2);
  // The tag is emphasised but the blank after it is not, since it belongs to the words. Without a
  // tag no blank is written.
  if (!tag.empty()) text.unit(0x1F12).half_width(true).text(tag).half_width(false).unit(0x1F13);
  return text.half_width(true).text(tag.empty() ? words : " " + words).half_width(false).line_end();
}

struct Built {
  FullTextFixture fixture;
};

FullTextFixture build() {
  FullTextFixture f;
  disc_builder::Dictionary dictionary;
  // The body needs its sector up front because positions are fixed as entries are added, before
  // the area joins the dictionary below.
  disc_builder::BodyArea body(dictionary.next_sector());
  auto add = [&](const std::string& heading, TextWriter text) {
    f.headings.push_back(heading);
    f.positions.push_back(body.add(text));
  };
  TextWriter t;
  t = entry("みず【水】");
  gloss(t, "(n)", "water");
  add("みず【水】", t);
  t = entry("おひや【お冷や】");
  gloss(t, "(n)", "cold water");
  gloss(t, "", "ice water");
  add("おひや【お冷や】", t);
  t = entry("ゆ【湯】");
  gloss(t, "(n)", "hot Water");
  add("ゆ【湯】", t);
  t = entry("ウォーター");
  gloss(t, "(n)", "WATER (as a loanword)");
  add("ウォーター", t);
  t = entry("すいどう【水道】");
  gloss(t, "(n)", "water supply; water service");
  add("すいどう【水道】", t);
  t = entry("のむ【飲む】");
  gloss(t, "(v5m,vt)", "to drink");
  t.indent(2).text("水を飲む").line_end();
  add("のむ【飲む】", t);
  t = entry("さむい【寒い】");
  gloss(t, "(adj-i)", "cold (weather)");
  add("さむい【寒い】", t);
  t = entry("つめたい【冷たい】");
  gloss(t, "(adj-i)", "cold (to the touch)");
  // "cold" and "water" stand on separate lines, yet both the plain and the quoted "cold water"
  // search are expected to find this entry.
  t.indent(2)
      .half_width(true)
      .text("cold")
      .half_width(false)
      .line_end()
      .indent(2)
      .half_width(true)
      .text("water, as from a spring")
      .half_width(false)
      .line_end();
  add("つめたい【冷たい】", t);
  t = entry("こおり【氷】");
  gloss(t, "(n)", "ice");
  add("こおり【氷】", t);
  t = entry("みずうみ【湖】");
  // Emphasis begins in the middle of "water", so a search has to join "wa" and "ter" across the
  // markup.
  t.indent(2)
      .unit(0x1F12)
      .half_width(true)
      .text("(n)")
      .half_width(false)
      .unit(0x1F13)
      .half_width(true)
      .text(" lake (fresh wa")
      .unit(0x1F12)
      .text("ter")
      .unit(0x1F13)
      .text(")")
      .half_width(false)
      .line_end();
  add("みずうみ【湖】", t);
  t = entry("とうきょう【東京】");
  // With the gaiji mapped to "o" this reads "Tokyo".
  t.indent(2).half_width(true).text("T").gaiji(0xA121).text("ky").gaiji(0xA121).half_width(false).line_end();
  add("とうきょう【東京】", t);
  t = entry("かわ【川】");
  gloss(t, "(n)", "river; stream");
  // Position 0 is みず, which must stay the first entry added. The reference's own text also makes
  // this entry a match for みず.
  t.indent(2).reference("→みず", f.positions[0]).line_end();
  add("かわ【川】", t);
  t = entry("うみ【海】");
  gloss(t, "(n)", "sea; ocean");
  add("うみ【海】", t);
  t = entry("あめ【雨】");
  gloss(t, "(n)", "rain");
  add("あめ【雨】", t);
  t = entry("ミズスマシ");
  gloss(t, "(n)", "whirligig beetle");
  add("ミズスマシ", t);
  t = entry("すい【水】");
  gloss(t, "(n)", "Wednesday (abbr)");
  add("すい【水】", t);
  // Filler that none of the expected searches may find.
  const char* const plain[][2] = {
      {"やま【山】", "mountain"},    {"ひ【火】", "fire"},     {"き【木】", "tree; wood"},
      {"つち【土】", "earth; soil"}, {"そら【空】", "sky"},    {"かぜ【風】", "wind"},
      {"ゆき【雪】", "snow"},        {"くも【雲】", "cloud"},  {"いし【石】", "stone"},
      {"はな【花】", "flower"},      {"たけ【竹】", "bamboo"}, {"もり【森】", "forest"},
  };
  for (const auto& p : plain) {
    t = entry(p[0]);
    gloss(t, "(n)", p[1]);
    add(p[0], t);
  }
  t = entry("しお【塩】");
  gloss(t, "(n)", "salt");
  t.indent(2).half_width(true).text("sea").half_width(false).line_end();
  add("しお【塩】", t);
  // Spelled with a large オ, so the search for ｳｫｰﾀｰ, with a small one, must pass it over.
  t = entry("ウオーター");
  gloss(t, "(n)", "cold");
  add("ウオーター", t);
  dictionary.add_indexed_area(0x00, body.data());
  f.image = dictionary.bytes();
  return f;
}

}  // namespace

const FullTextFixture& full_text_fixture() {
  static const FullTextFixture fixture = build();
  return fixture;
}

const std::vector<FullTextExpectation>& full_text_expectations() {
  static const std::vector<FullTextExpectation> expectations = {
      {"water",
       {"みず【水】", "おひや【お冷や】", "ゆ【湯】", "ウォーター", "すいどう【水道】", "つめたい【冷たい】",
        "みずうみ【湖】"}},
      {"水", {"みず【水】", "すいどう【水道】", "のむ【飲む】", "すい【水】"}},
      {"cold water", {"おひや【お冷や】", "つめたい【冷たい】"}},
      {"\"cold water\"", {"おひや【お冷や】", "つめたい【冷たい】"}},
      {"水 飲む", {"のむ【飲む】"}},
      {"みず", {"みず【水】", "みずうみ【湖】", "かわ【川】", "ミズスマシ"}},
      {"ｳｫｰﾀｰ", {"ウォーター"}},
      {"tokyo", {"とうきょう【東京】"}},
      {"sea", {"うみ【海】", "しお【塩】"}},
      {"volcano", {}},
  };
  return expectations;
}

}  // namespace testing_support
