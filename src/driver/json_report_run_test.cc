// --json through the real binary: every kind of object parsed by python3's json, the exit
// statuses, and a batch from a pipe with a command in it.
#include "driver/json_report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "disc_builder/body_text_writer.h"
#include "disc_builder/catalog_writer.h"
#include "disc_builder/disc_builder.h"
#include "disc_builder/gaiji_font_writer.h"
#include "disc_builder/index_tree_writer.h"
#include "run_kot.h"
#include "search/search_test_dictionary.h"
#include "temp_dir.h"

namespace {

using disc_builder::TextWriter;
using testing_support::run_kot;
using testing_support::RunResult;

// Parses every line of out with python3's json (as strict UTF-8) and prints, for each object,
// the JSON of the Python expression (over the object o), one line each. A line that is no JSON
// object gives a line "BAD ...".
std::string parsed(const std::string& out, const std::string& expression) {
  testing_support::TempDir dir;
  const std::string& folder = dir.path();
  std::string data = folder + "/out.jsonl";
  std::string script = folder + "/parse.py";
  FILE* f = fopen(data.c_str(), "wb");
  fwrite(out.data(), 1, out.size(), f);
  fclose(f);
  f = fopen(script.c_str(), "w");
  fputs(
      "import json, sys\n"
      "expression = open(sys.argv[2]).read()\n"
      "for raw in open(sys.argv[1], 'rb').read().split(b'\\n')[:-1]:\n"
      "    try:\n"
      "        o = json.loads(raw.decode('utf-8'))\n"
      "        assert isinstance(o, dict)\n"
      "    except Exception as e:\n"
      "        print('BAD', repr(raw)); continue\n"
      "    print(json.dumps(eval(expression), ensure_ascii=False))\n",
      f);
  fclose(f);
  std::string expression_file = folder + "/expression";
  f = fopen(expression_file.c_str(), "w");
  fputs(expression.c_str(), f);
  fclose(f);
  std::string result =
      testing_support::command_output("python3 " + script + " " + data + " " + expression_file);
  if (!out.empty() && out.back() != '\n') result += "UNENDED\n";
  return result;
}

const TextPosition kNowhere{0x00FFFFFF, 0};

// A disc of two dictionaries in drive 3, a gaiji map and a font. Dictionary 1 (英和): apple
// (heading, indentation, emphasis, a reference to banana, a mapped and an unmapped gaiji, quotes
// and a backslash in half-width text), banana, "both" (apple and banana), "many" (401 hits),
// "broken" (a position outside the dictionary), a prefix index, a copyright notice and a menu
// with one item; a full-width font of one character. Dictionary 2 (和英): banana and rose, one
// entry.
struct Fixture {
  testing_support::TempDir dir;
  std::string folder = dir.path();
  std::string map = folder + "/gaiji.map";
  testing_support::Environment env;

  Fixture() {
    disc_builder::Dictionary english;
    disc_builder::BodyArea body(english.next_sector());
    TextPosition banana = body.add(TextWriter().heading("banana").text("yellow").line_end());
    TextPosition apple = body.add(TextWriter()
                                      .heading("apple")
                                      .indent(2)
                                      .text("a ")
                                      .emphasis("red")
                                      .text(" fruit, see ")
                                      .reference("banana", banana)
                                      .line_end()
                                      .gaiji(0xA121)
                                      .gaiji(0xA122)
                                      .half_width(true)
                                      .sjis_text("\"q\\")
                                      .half_width(false)
                                      .line_end());
    std::string many_kana;
    for (int i = 0; i < 20000; ++i) many_kana += "あ";
    TextPosition long_text = body.add(TextWriter().heading("long").text(many_kana).line_end());
    TextPosition end = body.add(TextWriter().end());
    (void)end;
    english.add_indexed_area(0x00, body.data());
    english.add_indexed_area(0x02, TextWriter().text("notice").line_end().end().data());
    english.add_indexed_area(0x01,
                             TextWriter().text("menu").line_end().candidate("apple", apple).end().data());
    std::vector<disc_builder::IndexRecord> records = {
        {"apple", apple, apple},  {"banana", banana, banana},     {"both", apple, apple},
        {"both", banana, banana}, {"broken", kNowhere, kNowhere}, {"long", long_text, long_text}};
    for (int i = 0; i < 401; ++i) records.push_back({"many", i % 2 ? apple : banana, {}});
    disc_builder::IndexTreeOptions exact;
    exact.id = 0x40;
    disc_builder::add_index_tree(english, records, exact);
    disc_builder::IndexTreeOptions kana;
    kana.id = 0x30;
    disc_builder::add_index_tree(english, {{testing_support::sjis("りんご"), apple, apple}}, kana);
    disc_builder::IndexTreeOptions prefix;
    prefix.id = 0x92;
    disc_builder::add_index_tree(english, {{"apple", apple, apple}, {"banana", banana, banana}}, prefix);

    disc_builder::Dictionary japanese;
    disc_builder::BodyArea japanese_body(japanese.next_sector());
    TextPosition fruit = japanese_body.add(TextWriter().heading("バナナ").text("banana").line_end().end());
    japanese.add_indexed_area(0x00, japanese_body.data());
    disc_builder::add_index_tree(japanese, {{"banana", fruit, fruit}, {"rose", fruit, fruit}}, exact);

    // The dictionary alone without its last sector, where the prefix index ends.
    disc_builder::Bytes cut = english.bytes();
    cut.resize(cut.size() - disc_builder::kSector);
    EXPECT_EQ(disc_builder::write_file(folder + "/cut.img", cut), 0);

    disc_builder::GaijiFont font;
    font.add_glyph({"#", "-#"});
    disc_builder::DiscImage disc = disc_builder::build_disc(
        {{"英和", english.bytes(), font.bytes(), {}}, {"和英", japanese.bytes(), {}, {}}});
    EXPECT_EQ(disc.write(folder + "/disc.img"), 0);
    env = {{"KOT_DRIVES", "3=" + folder + "/disc.img"}};
    // The mapped gaiji stands for a quote, a tab, a control character, a byte that is no
    // Shift-JIS, あ and a character outside the Basic Multilingual Plane.
    FILE* f = fopen(map.c_str(), "wb");
    fputs("A121=\"\t\x01\xff\x82\xa0\\U0002000B\n", f);
    fclose(f);
  }

  RunResult run(std::vector<std::string> args, const std::string& input = "") const {
    args.insert(args.begin(), {"--json", "-M", map});
    return run_kot(args, input, env);
  }
};

const char kEntryFields[] =
    "[o['dictionary']['number'], o['position']['sector'] > 0, o['heading'], o['text'], o['emphasis'], "
    "[[r['start'], r['end'], r['text']] for r in o['references']], o['gaiji']]";

TEST(JsonThroughBinary, EntryObjectsCarryPlainTextAndItsMarks) {
  Fixture fixture;
  RunResult r = fixture.run({"-D", "1", "apple"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // Offsets count code points: "ａｐｐｌｅ\n" is 6, the indentation 2, "ａ　" 2, then "ｒｅｄ" ...
  EXPECT_EQ(
      parsed(r.out, kEntryFields),
      R"([1, true, "ａｐｐｌｅ", "ａｐｐｌｅ\n  ａ　ｒｅｄ　ｆｒｕｉｔ，　ｓｅｅ　ｂａｎａｎａ\n  \"\t\u0001�あ𠀋[A122]＂q＼\n", )"
      R"([{"start": 0, "end": 5, "text": "ａｐｐｌｅ"}, {"start": 10, "end": 13, "text": "ｒｅｄ"}], )"
      R"([[25, 31, "ｂａｎａｎａ"]], [{"code": "A121", "half": false, "start": 34, "end": 40, )"
      R"("text": "\"\t\u0001�あ𠀋"}, {"code": "A122", "half": false, "start": 40, "end": 46, "text": "[A122]"}]])"
      "\n");
  // A text longer than the output's blocks comes out whole up to its 32768 bytes, then says it
  // was cut: "ｌｏｎｇ\n" and 16379 あ.
  EXPECT_EQ(parsed(fixture.run({"-D", "1", "long"}).out, "[len(o['text']), o['text'][-1], o.get('cut')]"),
            "[16384, \"あ\", true]\n");
  // Without a map file an unmapped gaiji shows the placeholder.
  EXPECT_EQ(
      parsed(run_kot({"--json", "-D", "1", "apple"}, "", fixture.env).out, "[g['text'] for g in o['gaiji']]"),
      "[\"＿\", \"＿\"]\n");
  // The reference's target is the position banana is found at.
  RunResult banana = fixture.run({"-D", "1", "banana"});
  EXPECT_EQ(parsed(r.out, "o['references'][0]['position']"), parsed(banana.out, "o['position']"));
}

TEST(JsonThroughBinary, EachKindOfSearchGivesItsObjects) {
  Fixture fixture;
  const char kSummary[] =
      "[o.get('query'), o['dictionary']['title'], o.get('result'), o.get('count'), o.get('heading'), "
      "o.get('nearest')]";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string objects;  // the summaries
  };
  const std::string apple = "[\"apple\", \"英和\", null, null, \"ａｐｐｌｅ\", null]\n";
  std::string many;
  for (int i = 0; i < 400; ++i) {
    many += i % 2 ? "[\"many\", \"英和\", null, null, \"ａｐｐｌｅ\", null]\n"
                  : "[\"many\", \"英和\", null, null, \"ｂａｎａｎａ\", null]\n";
  }
  const Case cases[] = {
      {"exact", {"-D", "1", "apple"}, 0, apple},
      {"prefix", {"-D", "1", "app*"}, 0, "[\"app*\", \"英和\", null, null, \"ａｐｐｌｅ\", null]\n"},
      {"several keywords narrow the first",
       {"-D", "1", "both apple"},
       0,
       "[\"both apple\", \"英和\", null, null, \"ａｐｐｌｅ\", null]\n"},
      {"not found", {"-D", "1", "zebra"}, 1, "[\"zebra\", \"英和\", \"not found\", null, null, null]\n"},
      {"ambiguous: the nearest entry, no find",
       {"-D", "1", "bam"},
       1,
       "[\"bam\", \"英和\", null, null, \"ｂａｎａｎａ\", true]\n"},
      {"too many", {"-D", "1", "many"}, 0, many + "[\"many\", \"英和\", \"too many\", 400, null, null]\n"},
      {"a read error", {"-D", "1", "broken"}, 2, "[\"broken\", \"英和\", \"error\", null, null, null]\n"},
      {"without -D every dictionary in turn",
       {"banana"},
       0,
       "[\"banana\", \"英和\", null, null, \"ｂａｎａｎａ\", null]\n[\"banana\", \"和英\", null, null, "
       "\"バナナ\", null]\n"},
      {"one find among several lines is enough",
       {"-D", "2", "zebra", "banana"},
       0,
       "[\"zebra\", \"和英\", \"not found\", null, null, null]\n[\"banana\", \"和英\", null, null, "
       "\"バナナ\", null]\n"},
      {"the query as given, outside the Basic Multilingual Plane too",
       {"-D", "2", "\"\\\xf0\xa0\x80\x8b"},
       1,
       "[\"\\\"\\\\𠀋\", \"和英\", \"not found\", null, null, null]\n"},
      {"control characters in the query",
       {"-D", "2", "z\x01\x1f"},
       1,
       "[\"z\\u0001\\u001f\", \"和英\", \"not found\", null, null, null]\n"},
      {"a query that is no UTF-8",
       {"-D", "2", "z\xff"},
       1,
       "[\"z�\", \"和英\", \"not found\", null, null, null]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult r = fixture.run(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(parsed(r.out, kSummary), c.objects);
  }
  // A guess says what was searched and why; the keyword's own finds have none.
  RunResult guessed = fixture.run({"-D", "1", "ringo"});
  EXPECT_EQ(parsed(guessed.out, "[o['heading'], o['guess']]"),
            R"(["ａｐｐｌｅ", [{"keyword": "ringo", "searched": "りんご", "reason": "romaji", )"
            R"("index": "かな検索用インデックス"}]])"
            "\n")
      << guessed.out;
  EXPECT_EQ(parsed(fixture.run({"-D", "1", "apple"}).out, "'guess' in o"), "false\n");
  // A nearest entry in the next dictionary is its own, not the guess of the one before.
  EXPECT_EQ(parsed(fixture.run({"ringo"}).out, "[o['dictionary']['number'], 'guess' in o, o.get('nearest')]"),
            "[1, true, null]\n[2, false, true]\n");
  // The read error says what failed; the index announced with -s is a field.
  EXPECT_EQ(parsed(fixture.run({"-D", "1", "broken"}).out, "o['message']"),
            "\"Can't read the text at 16777215:0\"\n");
  RunResult cut = fixture.run({"-f", fixture.folder + "/cut.img", "app*", "apple"});
  EXPECT_EQ(cut.status, 2);
  EXPECT_EQ(parsed(cut.out, "[o['query'], o.get('result'), o.get('message'), o.get('heading')]"),
            "[\"app*\", \"error\", \"unexpected end of image file\", null]\n"
            "[\"apple\", null, null, \"ａｐｐｌｅ\"]\n");
  EXPECT_EQ(parsed(fixture.run({"-s", "-D", "1", "apple"}).out, "o['index']"),
            "\"英字検索用インデックス\"\n");
}

TEST(JsonThroughBinary, ReportsAndEntryPositionsGiveObjects) {
  Fixture fixture;
  RunResult apple = fixture.run({"-D", "1", "apple"});
  std::string at = parsed(apple.out, "'%d:%d' % (o['position']['sector'], o['position']['offset'])");
  at = at.substr(1, at.size() - 3);
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* expression;
    std::string objects;
  };
  const Case cases[] = {
      {"-A lists the dictionaries and ends",
       {"-A"},
       "o",
       "{\"dictionary\": {\"number\": 1, \"title\": \"英和\"}}\n"
       "{\"dictionary\": {\"number\": 2, \"title\": \"和英\"}}\n"},
      {"-a lists the indexes",
       {"-D", "1", "-a"},
       "[o['index']['id'], o['index']['name'], o['index']['length'] > 0]",
       "[0, \"本文データ\", true]\n[2, \"著作権表示データ\", true]\n[1, \"メニュー表示データ\", true]\n"
       "[64, \"英字検索用インデックス\", true]\n[48, \"かな検索用インデックス\", true]\n[146, "
       "\"前方一致英字検索用インデックス\", true]\n"},
      {"-C the copyright notice", {"-D", "1", "-C"}, "o['copyright']['text']", "\"ｎｏｔｉｃｅ\\n\"\n"},
      {"-m the menu with its items",
       {"-D", "1", "-m"},
       "[o['menu']['text'], [[i['start'], i['end'], i['text'], '%d:%d' % (i['position']['sector'], "
       "i['position']['offset'])] for i in o['menu']['items']]]",
       "[\"ｍｅｎｕ\\nａｐｐｌｅ\", [[5, 10, \"ａｐｐｌｅ\", \"" + at + "\"]]]\n"},
      {"-B one object per gaiji",
       {"-D", "1", "-B"},
       "[o['gaiji']['code'], o['gaiji']['width'], o['gaiji']['height'], o['gaiji']['rows'][:2]]",
       "[\"A121\", 16, 16, [\"#---------------\", \"-#--------------\"]]\n"},
      {"--entry shows the entry at a position",
       {"-D", "1", "--entry", at},
       "[o.get('query'), o['heading']]",
       "[null, \"ａｐｐｌｅ\"]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult r = fixture.run(c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(parsed(r.out, c.expression), c.objects);
  }
}

TEST(JsonThroughBinary, MultiSearchItemsAreListedWithTheirIndexes) {
  testing_support::TempDir dir;
  std::string image = search_testing::standard_dictionary().write(dir.path());
  RunResult r = run_kot({"--json", "-f", image, "-a"});
  EXPECT_EQ(r.status, 0);
  std::string out =
      parsed(r.out,
             "[o['multi_search']['number'], o['multi_search']['title'], "
             "[i['id'] for i in o['multi_search']['indexes']]] if 'multi_search' in o else None");
  EXPECT_NE(out.find("[1, \"Ｉｔｅｍ\", [64]]\n"), std::string::npos) << out;
}

TEST(JsonThroughBinary, EntryByPositionWithoutJsonIsShownAsASearchShowsIt) {
  Fixture fixture;
  std::string at = parsed(fixture.run({"-D", "1", "apple"}).out,
                          "'%d:%d' % (o['position']['sector'], o['position']['offset'])");
  at = at.substr(1, at.size() - 3);
  RunResult searched = run_kot({"-D", "1", "apple"}, "", fixture.env);
  RunResult shown = run_kot({"-D", "1", "--entry", at}, "", fixture.env);
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.out, searched.out);
  // Keywords given as well are searched afterwards.
  RunResult both = run_kot({"-D", "1", "--entry", at, "banana"}, "", fixture.env);
  EXPECT_EQ(both.out, searched.out + run_kot({"-D", "1", "banana"}, "", fixture.env).out);
  // A text that cannot be read ends the run with 1, as a failed read in a search does, whether
  // keywords follow or not.
  RunResult outside = run_kot({"-D", "1", "--entry", "16777215:0"}, "", fixture.env);
  EXPECT_EQ(outside.err, "kot: Can't read the text at 16777215:0\n");
  EXPECT_EQ(outside.status, 1);
  EXPECT_EQ(run_kot({"-D", "1", "--entry", "16777215:0", "banana"}, "", fixture.env).status, 1);
}

// A program that writes a line and waits for its answer gets it before the input ends.
TEST(JsonThroughBinary, AnswersComeBeforeTheNextLineIsRead) {
  Fixture fixture;
  testing_support::TempDir dir;
  std::string script = dir.path() + "/talk.py";
  FILE* f = fopen(script.c_str(), "w");
  fputs(
      "import json, os, select, subprocess, sys\n"
      "env = dict(os.environ, KOT_DRIVES=sys.argv[2], LC_ALL='C')\n"
      "p = subprocess.Popen([sys.argv[1], '--json', '-D', '1'], stdin=subprocess.PIPE,\n"
      "                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)\n"
      "for word in ['apple', 'zebra', 'banana']:\n"
      "    p.stdin.write((word + '\\n').encode()); p.stdin.flush()\n"
      "    ready, _, _ = select.select([p.stdout], [], [], 10)\n"
      "    line = p.stdout.readline() if ready else b'{}'\n"
      "    o = json.loads(line)\n"
      "    print(o.get('heading', o.get('result')))\n"
      "p.stdin.close(); p.wait()\n",
      f);
  fclose(f);
  std::string out = testing_support::command_output("python3 " + script + " " + KOT_BINARY +
                                                    " 3=" + fixture.folder + "/disc.img");
  EXPECT_EQ(out, "ａｐｐｌｅ\nnot found\nｂａｎａｎａ\n");
}

TEST(JsonThroughBinary, ExitStatusesTellWhatHappened) {
  Fixture fixture;
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string results;  // o.get('result') of each object
  };
  const Case cases[] = {
      {"an unknown option", {"--nothing"}, 2, ""},
      {"-W with --json", {"-D", "1", "-W", fixture.folder + "/out.img"}, 2, ""},
      {"a -D number outside the list", {"-D", "7", "apple"}, 2, ""},
      {"--entry without a position", {"-D", "1", "--entry", "12"}, 2, ""},
      {"--entry outside the dictionary", {"-D", "1", "--entry", "16777215:0"}, 2, "\"error\"\n"},
      {"nothing searched", {"-D", "1", "-C"}, 0, "null\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult r = fixture.run(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(parsed(r.out, "o.get('result')"), c.results);
  }
  // A start-up failure: no drive.
  EXPECT_EQ(run_kot({"--json", "apple"}).status, 2);
  // Objects that cannot be written (a full disk) are no success, with a search that found or not.
  for (const char* word : {"apple", "zebra"}) {
    SCOPED_TRACE(word);
    EXPECT_EQ(
        testing_support::command_output("KOT_DRIVES=3=" + fixture.folder + "/disc.img LC_ALL=C " +
                                        KOT_BINARY + " --json -D 1 " + word + " 2>&1 >/dev/full; echo $?"),
        "kot: can't write standard output\nkot: No space left on device\n2\n");
  }
  // Without --json the statuses stay as they were.
  EXPECT_EQ(run_kot({"-D", "1", "zebra"}, "", fixture.env).status, 0);
  EXPECT_EQ(run_kot({"--nothing"}, "", fixture.env).status, 1);
}

TEST(JsonThroughBinary, BatchFromAPipeWithACommandLine) {
  Fixture fixture;
  RunResult r = fixture.run({"-D", "1"}, "/menu\napple\n/kotselect 2\r\nbanana\n\nzebra\n/quit\napple\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(parsed(r.out, "[o['query'], o['dictionary']['title'], o.get('result', o.get('heading'))]"),
            "[\"apple\", \"英和\", \"ａｐｐｌｅ\"]\n[\"banana\", \"和英\", \"バナナ\"]\n"
            "[\"zebra\", \"和英\", \"not found\"]\n");
  // What the commands print goes to standard error: the menu's text (no menu selection takes
  // the next lines as its keys) and the dictionary chosen.
  EXPECT_NE(r.err.find("ｍｅｎｕ"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("和英"), std::string::npos) << r.err;
  EXPECT_EQ(fixture.run({"-D", "1"}, "zebra\n").status, 1);
}

// A batch line that is not what the program sent (longer than the buffer, or holding a NUL) is
// answered with an error object and not searched; the lines after it are.
TEST(JsonThroughBinary, OverlongAndNulBatchLinesAreErrorsNotSearches) {
  Fixture fixture;
  struct Case {
    const char* name;
    std::string line;
    int status;
    std::string first;
  } cases[] = {
      {"1500 bytes", std::string(1500, 'z'), 2,
       "[\"error\", \"line longer than 1023 bytes: nothing searched\"]"},
      {"1023 bytes", std::string(1023, 'z'), 0, "[\"not found\", null]"},
      {"a NUL", std::string("ap\0ple", 6), 2, "[\"error\", \"line holds a NUL byte: nothing searched\"]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult r = fixture.run({"-D", "1"}, c.line + "\napple\n");
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(parsed(r.out, "[o.get('result'), o.get('message')] if 'result' in o else o['heading']"),
              c.first + "\n\"ａｐｐｌｅ\"\n");
  }
}

// A reference whose position bytes are no decimal digits is a reference without a target.
TEST(JsonThroughBinary, ReferenceWithoutDecimalPositionHasNoTarget) {
  testing_support::TempDir dir;
  disc_builder::Dictionary dictionary;
  disc_builder::BodyArea body(dictionary.next_sector());
  TextPosition entry = body.add(TextWriter()
                                    .heading("bad")
                                    .text("see ")
                                    .unit(0x1F42)
                                    .text("there")
                                    .unit(0x1F62)
                                    .bytes({0x00, 0x00, 0x00, 0xAB, 0x00, 0x0F})
                                    .line_end());
  body.add(TextWriter().end());
  dictionary.add_indexed_area(0x00, body.data());
  disc_builder::IndexTreeOptions exact;
  exact.id = 0x40;
  disc_builder::add_index_tree(dictionary, {{"bad", entry, entry}}, exact);
  std::string image = dir.path() + "/bad.img";
  ASSERT_EQ(dictionary.write(image), 0);
  RunResult r = run_kot({"--json", "-f", image, "bad"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(parsed(r.out, "[[x['text'], x['position']] for x in o['references']]"),
            "[[\"ｔｈｅｒｅ\", null]]\n");
}

// /map in a batch keeps a character Shift-JIS lacks as its escape, as a typed /map does.
TEST(JsonThroughBinary, MapCommandOfABatchKeepsTheEscape) {
  Fixture fixture;
  RunResult r = fixture.run({"-D", "1"}, "/map A123 \xc5\x8d\n");  // ō
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(testing_support::read_file(fixture.map).find("A123z=\\u014D\n"), std::string::npos)
      << testing_support::read_file(fixture.map);
}

}  // namespace

namespace {

// Standard output carries the objects alone: the lines a search writes for people (the echo of
// several keywords, the guesses, the index of -s) go to standard error, in their order.
TEST(JsonThroughBinary, TheLinesForPeopleGoToStandardError) {
  Fixture fixture;
  RunResult r = fixture.run({"-D", "1", "-s", "apple banana", "ringo"});
  EXPECT_EQ(r.status, 0);  // ringo finds りんご: a find
  EXPECT_EQ(parsed(r.out, "o.get('result', o.get('heading'))"), "\"not found\"\n\"ａｐｐｌｅ\"\n");
  EXPECT_EQ(
      r.err,
      "ａｐｐｌｅ\t1 項目\nｂａｎａｎａ\t1/1:0 項目\nringo → りんご (romaji) in かな検索用インデックス\n");
}

}  // namespace
