/*
 * Generates a small demonstration disc with two dictionaries made from one fixed word list. Each
 * dictionary writes its body text first, because adding an entry yields the position that the
 * indexes, and in the first dictionary also the references and the menu, point to. These positions
 * are kept in the order of kWords, so one number picks out both a word and its place in the body.
 * write_sample_disc then writes the first dictionary by itself, the disc with both, and a map for
 * the gaiji.
 */
#include "disc_builder/sample_disc.h"

#include <iterator>
#include <string>
#include <vector>

#include "disc/index_entry.h"
#include "disc_builder/body_text_writer.h"
#include "disc_builder/catalog_writer.h"
#include "disc_builder/disc_builder.h"
#include "disc_builder/gaiji_font_writer.h"
#include "disc_builder/index_tree_writer.h"
#include "disc_builder/multi_search_writer.h"

namespace disc_builder {

namespace {

// One entry of the sample Japanese-English dictionary.
struct SampleWord {
  const char* reading;  // kana
  const char* kanji;    // written form
  const char* english;
  const char* gloss;  // one line of Japanese explanation
};

// kReferences and the menu address entries by their place here, so new words belong at the end
// unless those numbers are changed too.
const SampleWord kWords[] = {
    {"りんご", "林檎", "apple", "バラ科の落葉高木。また、その果実。"},
    {"みかん", "蜜柑", "mandarin orange", "ミカン科の常緑低木。冬の果物。"},
    {"ねこ", "猫", "cat", "ネコ科の小形の哺乳類。"},
    {"いぬ", "犬", "dog", "イヌ科の哺乳類。人によく慣れる。"},
    {"さくら", "桜", "cherry blossom", "バラ科の落葉高木。春に花が咲く。"},
    {"やま", "山", "mountain", "周りより高く盛り上がった土地。"},
    {"かわ", "川", "river", "水が流れる細長いくぼ地。"},
    {"うみ", "海", "sea", "地球の表面の塩水をたたえた部分。"},
    {"そら", "空", "sky", "頭の上に広がる空間。"},
    {"ほん", "本", "book", "文字や絵を印刷して綴じたもの。"},
    {"べんきょう", "勉強", "study", "学問や技術を学ぶこと。"},
    {"はしる", "走る", "run", "足を速く動かして進む。"},
    {"カード", "カード", "card", "四角い厚紙。"},
    {"でんしじしょ", "電子辞書", "electronic dictionary", "辞書を電子化したもの。"},
    {"つき", "月", "moon", "地球の周りを回る天体。"},
    {"ほし", "星", "star", "夜空に光って見える天体。"},
    {"はな", "花", "flower", "植物が咲かせるもの。"},
    {"とり", "鳥", "bird", "羽と翼をもつ動物。"},
    {"さかな", "魚", "fish", "水の中にすみ、えらで息をする動物。"},
    {"みず", "水", "water", "透き通った液体。"},
    {"ひ", "火", "fire", "物が燃えて出る熱と光。"},
    {"かぜ", "風", "wind", "空気の流れ。"},
    {"あめ", "雨", "rain", "空から落ちてくる水の粒。"},
    {"ゆき", "雪", "snow", "空から降る白い氷の結晶。"},
    {"くるま", "車", "car", "車輪で走る乗り物。"},
    {"でんしゃ", "電車", "train", "電気で線路を走る車両。"},
    {"がっこう", "学校", "school", "学問や技術を教える所。"},
    {"ともだち", "友達", "friend", "親しく付き合う人。"},
    {"あさごはん", "朝ご飯", "breakfast", "朝にとる食事。"},
};

// Cross references between entries (by place in kWords): the entry at from ends with a line
// that refers to the entry at to; the target must come earlier, so that its position is known.
struct SampleReference {
  int from;
  int to;
};
// For example, {1, 0} makes みかん refer to りんご, and {26, 10} makes がっこう refer to べんきょう.
const SampleReference kReferences[] = {{1, 0}, {3, 2}, {25, 24}, {26, 10}};

// A small flat sign, the sample's half-width gaiji (code 0xA1A1), used in the entry for うた.
const GlyphRows kFlat = {
    "--------", "-#------", "-#------", "-#------", "-#------", "-#------", "-#-##---", "-##--#--",
    "-#---#--", "-#--#---", "-#-#----", "-##-----", "--------", "--------", "--------", "--------",
};

// The sample's one gaiji: a small musical note, used in the entry for うた.
const GlyphRows kNote = {
    "----------------", "-------######---", "-------#----##--", "-------#-----#--",
    "-------#--------", "-------#--------", "-------#--------", "-------#--------",
    "-------#--------", "---#####--------", "--######--------", "--######--------",
    "---####---------", "----------------", "----------------", "----------------",
};

// Returns the text without calling end(), so that the caller can still append reference lines.
TextWriter entry_text(const SampleWord& word) {
  TextWriter text;
  text.heading(std::string(word.reading) + "【" + word.kanji + "】");
  text.half_width(true).text(word.english).half_width(false).line_end();
  text.indent(2).text(word.gloss).line_end().indent(1);
  return text;
}

// The word index: one record for each English word of an entry, so that +orange finds みかん.
std::vector<IndexRecord> word_records(const std::vector<TextPosition>& positions) {
  std::vector<IndexRecord> out;
  for (size_t i = 0; i < positions.size(); ++i) {
    std::string english = kWords[i].english;
    size_t start = 0;
    while (start < english.size()) {
      // For "mandarin orange" the first blank is at 8, which gives "mandarin"; the search from 9
      // finds none, so the end of the string at 15 closes "orange". Two blanks in a row would give
      // an empty key.
      size_t blank = english.find(' ', start);
      if (blank == std::string::npos) blank = english.size();
      // The entry's one position serves as both text and heading position, here and in records().
      out.push_back(IndexRecord{english.substr(start, blank - start), positions[i], positions[i]});
      start = blank + 1;
    }
  }
  return out;
}

// An index area that the index table does not name, for a multi-search item.
IndexSpec unnamed_index_tree(Dictionary& dictionary, const std::vector<IndexRecord>& records,
                             const IndexTreeOptions& options) {
  // The tree contains absolute sector numbers, so this must be the sector at which add_area places
  // it, with nothing added in between.
  uint32_t first = dictionary.next_sector();
  dictionary.add_area(build_index_tree(tree_records(records, options), options, first));
  // The length in sectors is how far next_sector moved when the area was added.
  return IndexSpec{options.id, first, dictionary.next_sector() - first, options.style};
}

// Takes one record from each position, which must be in the order of kWords and no more numerous
// than its entries. When english is set, kanji has no effect.
std::vector<IndexRecord> records(const std::vector<TextPosition>& positions, bool english, bool kanji) {
  std::vector<IndexRecord> out;
  for (size_t i = 0; i < positions.size(); ++i) {
    const SampleWord& word = kWords[i];
    // The English keys are plain ASCII and need no conversion; the Japanese ones are converted to
    // Shift-JIS, the form in which keys are typed.
    std::string key = english ? word.english : sjis_from_utf8(kanji ? word.kanji : word.reading);
    out.push_back(IndexRecord{key, positions[i], positions[i]});
  }
  return out;
}

Bytes japanese_english_dictionary() {
  Dictionary dictionary;
  // The body has to know its first sector in advance, because the positions it returns are
  // absolute. It must therefore be the next area added to the dictionary.
  BodyArea body(dictionary.next_sector());
  std::vector<TextPosition> positions;
  for (size_t i = 0; i < std::size(kWords); ++i) {
    TextWriter text = entry_text(kWords[i]);
    for (const SampleReference& reference : kReferences) {
      if (reference.from != static_cast<int>(i)) continue;
      // At this point positions holds only the entries before i, so a reference forward or to the
      // entry itself would read past its end.
      text.indent(2).text("→").reference(kWords[reference.to].reading,
                                         positions[static_cast<size_t>(reference.to)]);
      text.line_end().indent(1);
    }
    positions.push_back(body.add(text));
  }
  // This entry shows both gaiji. It is not in kWords, so its index records have to be added by
  // hand, and it gets none in the English indexes.
  TextWriter song;
  song.heading("うた【歌】")
      .text("節をつけて歌うことば。記号 ")
      .gaiji(0xA121)
      .text(" ")
      .gaiji(0xA1A1)
      .line_end();
  TextPosition song_position = body.add(song.end());
  // Comes before the index trees, since each tree asks the dictionary for the next free sector and
  // would otherwise take the body's place.
  dictionary.add_indexed_area(kBodyTextArea, body.data());

  std::vector<IndexRecord> kana = records(positions, false, false);
  kana.push_back(IndexRecord{sjis_from_utf8("うた"), song_position, song_position});
  std::vector<IndexRecord> kanji = records(positions, false, true);
  kanji.push_back(IndexRecord{sjis_from_utf8("歌"), song_position, song_position});
  std::vector<IndexRecord> english = records(positions, true, false);
  // One list serves all three indexes, because tree_records reverses the keys itself when the
  // identifier is a suffix index.
  for (uint8_t id : {kExactKanaIndex, kPrefixKanaIndex, kSuffixKanaIndex})
    add_index_tree(dictionary, kana, IndexTreeOptions{.id = id});
  add_index_tree(dictionary, kanji, IndexTreeOptions{.id = kKanjiIndex});
  for (uint8_t id : {kExactEnglishIndex, kPrefixEnglishIndex})
    add_index_tree(dictionary, english, IndexTreeOptions{.id = id});
  // Written forms, kana and kanji mixed (走る), are looked up in the notation index.
  add_index_tree(dictionary, kanji, IndexTreeOptions{.id = kExactNotationIndex});
  std::vector<IndexRecord> words = word_records(positions);
  add_index_tree(dictionary, words, IndexTreeOptions{.id = kWordIndex});
  // One multi-search item: its English index holds the single words, so 1:orange finds みかん.
  MultiSearchItemSpec by_word{
      jis_codes_from_utf8("英単語"),
      {unnamed_index_tree(dictionary, words, IndexTreeOptions{.id = kExactEnglishIndex})}};
  // The item's tree was already added while by_word was being set up, so the table can state its
  // sectors.
  dictionary.add_indexed_area(kMultiSearchArea, multi_search_table_bytes({by_word}));

  TextWriter menu;
  menu.heading("サンプル和英辞典　メニュー").text("果物").line_end();
  // The labels are typed out separately from the positions, so both have to change if the first
  // four words of kWords do.
  menu.indent(2).candidate("りんご", positions[0]).line_end();
  menu.candidate("みかん", positions[1]).line_end().indent(1).text("動物").line_end();
  menu.indent(2).candidate("ねこ", positions[2]).line_end();
  menu.candidate("いぬ", positions[3]).line_end().indent(1).end();
  dictionary.add_indexed_area(kMenuArea, menu.data());

  TextWriter copyright;
  copyright.text("サンプル和英辞典").line_end();
  copyright.text("この辞書はkotの試用のために生成したものです。").line_end().end();
  dictionary.add_indexed_area(kCopyrightArea, copyright.data());

  GaijiFont font;
  // The song's entry refers to this glyph as 0xA121, and gaiji.map uses the same code, so a change
  // to the order of glyphs affects both.
  font.add_glyph(kNote);
  dictionary.add_indexed_area(kFullFontArea, font.bytes());
  GaijiFont half;
  // Set before the glyph is added, because kFlat has rows of 8 dots where kNote has 16.
  half.half_width = true;
  half.add_glyph(kFlat);
  dictionary.add_indexed_area(kHalfFontArea, half.bytes());
  return dictionary.bytes();
}

// Turns the same words round, with the English word as heading and the Japanese forms as text. It
// has no menu, references or gaiji.
Bytes english_japanese_dictionary() {
  Dictionary dictionary;
  BodyArea body(dictionary.next_sector());
  std::vector<TextPosition> positions;
  for (const SampleWord& word : kWords) {
    TextWriter text;
    text.heading(word.english).text(std::string(word.kanji) + "（" + word.reading + "）").line_end();
    positions.push_back(body.add(text));
  }
  // The position of this closing entry is not kept, so no index leads to it; it is found only by
  // reading on from the entry before.
  body.add(TextWriter().heading("zzz").end());
  dictionary.add_indexed_area(kBodyTextArea, body.data());
  std::vector<IndexRecord> english = records(positions, true, false);
  for (uint8_t id : {kExactEnglishIndex, kPrefixEnglishIndex, kSuffixEnglishIndex})
    add_index_tree(dictionary, english, IndexTreeOptions{.id = id});
  TextWriter copyright;
  copyright.text("サンプル英和辞典　kotの試用のために生成").line_end().end();
  dictionary.add_indexed_area(kCopyrightArea, copyright.data());
  return dictionary.bytes();
}

}  // namespace

// Stops at the first write that fails and leaves the files already written in place. The folder
// path must come without a trailing slash.
int write_sample_disc(const std::string& folder) {
  // Kept in a variable because the same bytes go into both dictionary.img and the disc image.
  Bytes japanese_english = japanese_english_dictionary();
  if (write_file(folder + "/dictionary.img", japanese_english) != 0) return -1;
  DiscImage disc = build_disc({
      DiscDictionary{"サンプル和英辞典", japanese_english, {}, {}},
      DiscDictionary{"サンプル英和辞典", english_japanese_dictionary(), {}, {}},
  });
  if (disc.write(folder + "/disc.img") != 0) return -1;
  // Gives ♪ as the counterpart of the full-width note. The half-width flat sign gets no line in
  // the map.
  std::string map = "A121z=" + sjis_from_utf8("♪") + "\n";
  return write_file(folder + "/gaiji.map", Bytes(map.begin(), map.end()));
}

}  // namespace disc_builder
