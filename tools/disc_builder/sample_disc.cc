#include "disc_builder/sample_disc.h"

#include <string>
#include <vector>

#include "disc_builder/body_text_writer.h"
#include "disc_builder/catalog_writer.h"
#include "disc_builder/disc_builder.h"
#include "disc_builder/gaiji_font_writer.h"
#include "disc_builder/index_tree_writer.h"

namespace disc_builder {

namespace {

// One entry of the sample Japanese-English dictionary.
struct SampleWord {
  const char* reading;  // kana
  const char* kanji;    // written form
  const char* english;
  const char* gloss;  // one line of Japanese explanation
};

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
};

// The sample's one gaiji: a small musical note, used in the entry for うた.
const GlyphRows kNote = {
    "----------------", "-------######---", "-------#----##--", "-------#-----#--",
    "-------#--------", "-------#--------", "-------#--------", "-------#--------",
    "-------#--------", "---#####--------", "--######--------", "--######--------",
    "---####---------", "----------------", "----------------", "----------------",
};

TextWriter entry_text(const SampleWord& word) {
  TextWriter text;
  text.heading(std::string(word.reading) + "【" + word.kanji + "】");
  text.half_width(true).text(word.english).half_width(false).line_end();
  text.indent(2).text(word.gloss).line_end().indent(1);
  return text;
}

std::vector<IndexRecord> records(const std::vector<TextPosition>& positions, bool english, bool kanji) {
  std::vector<IndexRecord> out;
  for (size_t i = 0; i < positions.size(); ++i) {
    const SampleWord& word = kWords[i];
    std::string key = english ? word.english : sjis_from_utf8(kanji ? word.kanji : word.reading);
    out.push_back(IndexRecord{key, positions[i], positions[i]});
  }
  return out;
}

Bytes japanese_english_dictionary() {
  Dictionary dictionary;
  BodyArea body(dictionary.next_sector());
  std::vector<TextPosition> positions;
  for (const SampleWord& word : kWords) positions.push_back(body.add(entry_text(word)));
  TextWriter song;
  song.heading("うた【歌】").text("節をつけて歌うことば。記号 ").gaiji(0xA121).line_end();
  TextPosition song_position = body.add(song.end());
  dictionary.add_indexed_area(0x00, body.data());

  std::vector<IndexRecord> kana = records(positions, false, false);
  kana.push_back(IndexRecord{sjis_from_utf8("うた"), song_position, song_position});
  std::vector<IndexRecord> kanji = records(positions, false, true);
  kanji.push_back(IndexRecord{sjis_from_utf8("歌"), song_position, song_position});
  std::vector<IndexRecord> english = records(positions, true, false);
  for (uint8_t id : {0x30, 0x90, 0x70}) add_index_tree(dictionary, kana, IndexTreeOptions{.id = id});
  add_index_tree(dictionary, kanji, IndexTreeOptions{.id = 0x50});
  for (uint8_t id : {0x40, 0x92}) add_index_tree(dictionary, english, IndexTreeOptions{.id = id});

  TextWriter menu;
  menu.heading("サンプル和英辞典　メニュー").text("果物").line_end();
  menu.indent(2).candidate("りんご", positions[0]).line_end();
  menu.candidate("みかん", positions[1]).line_end().indent(1).text("動物").line_end();
  menu.indent(2).candidate("ねこ", positions[2]).line_end();
  menu.candidate("いぬ", positions[3]).line_end().indent(1).end();
  dictionary.add_indexed_area(0x01, menu.data());

  TextWriter copyright;
  copyright.text("サンプル和英辞典").line_end();
  copyright.text("この辞書はkotの試用のために生成したものです。").line_end().end();
  dictionary.add_indexed_area(0x02, copyright.data());

  GaijiFont font;
  font.add_glyph(kNote);
  dictionary.add_indexed_area(0xF1, font.bytes());
  return dictionary.bytes();
}

Bytes english_japanese_dictionary() {
  Dictionary dictionary;
  BodyArea body(dictionary.next_sector());
  std::vector<TextPosition> positions;
  for (const SampleWord& word : kWords) {
    TextWriter text;
    text.heading(word.english).text(std::string(word.kanji) + "（" + word.reading + "）").line_end();
    positions.push_back(body.add(text));
  }
  body.add(TextWriter().heading("zzz").end());
  dictionary.add_indexed_area(0x00, body.data());
  std::vector<IndexRecord> english = records(positions, true, false);
  for (uint8_t id : {0x40, 0x92, 0x72}) add_index_tree(dictionary, english, IndexTreeOptions{.id = id});
  TextWriter copyright;
  copyright.text("サンプル英和辞典　kotの試用のために生成").line_end().end();
  dictionary.add_indexed_area(0x02, copyright.data());
  return dictionary.bytes();
}

}  // namespace

int write_sample_disc(const std::string& folder) {
  Bytes japanese_english = japanese_english_dictionary();
  if (write_file(folder + "/dictionary.img", japanese_english) != 0) return -1;
  DiscImage disc = build_disc({
      DiscDictionary{"サンプル和英辞典", japanese_english, {}, {}},
      DiscDictionary{"サンプル英和辞典", english_japanese_dictionary(), {}, {}},
  });
  if (disc.write(folder + "/disc.img") != 0) return -1;
  std::string map = "A121z=" + sjis_from_utf8("♪") + "\n";
  return write_file(folder + "/gaiji.map", Bytes(map.begin(), map.end()));
}

}  // namespace disc_builder
