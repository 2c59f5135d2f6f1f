/*
 * Compares the bytes that the JSON writers produce with literal text, without opening the real
 * output. The writers share one buffer and one record of the open containers; a test calls them in
 * order and takes the bytes back with take_json_output. That state outlives a test, so the fixture
 * resets it on both sides, and a test that stops halfway leaves no open container to the next.
 */
#include "platform/json_output.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

class JsonOutputTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_json_output_state(); }
  void TearDown() override { reset_json_output_state(); }

  // What was written since the last call.
  static std::string taken() {
    char out[4096];
    // The call fills out before the string is constructed from it, as arguments are evaluated
    // first.
    return std::string(out, take_json_output(out, sizeof out));
  }
  // The line of one value, without its line feed.
  static std::string taken_line() {
    // Ending the line after each value lets the loops write one top-level value after another with
    // no comma between them.
    json_end_line();
    std::string line = taken();
    EXPECT_EQ(line.back(), '\n');
    line.pop_back();
    return line;
  }
};

TEST_F(JsonOutputTest, ControlCharactersQuotesAndBackslashesAreEscaped) {
  struct Case {
    // A std::string, not a C string, because a case can hold a NUL byte: the third gives its
    // length, 3, and size() carries it to the writer.
    std::string text;
    std::string json;
  } cases[] = {
      {"a\"b\\c", R"("a\"b\\c")"},
      {"\n\r\t\b\f", R"("\n\r\t\b\f")"},
      {std::string("\x00\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
      {"\x7f/", "\"\x7f/\""},  // DEL and the solidus need no escape
  };
  for (const Case& c : cases) {
    json_sjis_string(c.text.data(), c.text.size());
    EXPECT_EQ(taken_line(), c.json) << "as Shift-JIS";
    json_utf8_string(c.text.data(), c.text.size());
    EXPECT_EQ(taken_line(), c.json) << "as UTF-8";
  }
}

TEST_F(JsonOutputTest, NumbersToTheEndsOfTheirRange) {
  json_begin_array();
  // INT64_MIN has no positive counterpart in int64_t, so digits taken from the negated value would
  // overflow there.
  for (int64_t n : {INT64_MIN, INT64_C(-1), INT64_C(0), INT64_C(10), INT64_MAX}) json_number(n);
  json_end_array();
  EXPECT_EQ(taken(), "[-9223372036854775808,-1,0,10,9223372036854775807]");
}

TEST_F(JsonOutputTest, MalformedInputBytesBecomeTheReplacementCharacter) {
  struct Case {
    std::string text;
    std::string json;
  } cases[] = {
      {"\x82\xa0", "\"\xe3\x81\x82\""},              // あ
      {"a\x82", "\"a\xef\xbf\xbd\""},                // a lead byte at the end
      {"\x82\x20z", "\"\xef\xbf\xbd z\""},           // a lead byte before no trail byte
      {"\xa0\xb1", "\"\xef\xbf\xbd\xef\xbd\xb1\""},  // no character at 0xA0; half-width ｱ
  };
  // A bad lead byte must not swallow the byte after it: 82 20 7A gives U+FFFD (EF BF BD), then the
  // space and the z as they are.
  for (const Case& c : cases) {
    json_sjis_string(c.text.data(), c.text.size());
    EXPECT_EQ(taken_line(), c.json);
  }
  // The count of replacement characters matters too. C0 starts no valid sequence and AF is then a
  // stray continuation byte, so two come out; E3 81 is a good start cut short and gives one, as do
  // the three bytes of the surrogate.
  const Case utf8_cases[] = {
      {"\xe3\x81\x82", "\"\xe3\x81\x82\""},          // あ as it is
      {"\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},  // an overlong slash
      {"\xe3\x81", "\"\xef\xbf\xbd\""},              // cut short
      {"\xed\xa0\x80!", "\"\xef\xbf\xbd!\""},        // a surrogate, never passed on
      {"\xff", "\"\xef\xbf\xbd\""},
  };
  for (const Case& c : utf8_cases) {
    json_utf8_string(c.text.data(), c.text.size());
    EXPECT_EQ(taken_line(), c.json);
  }
}

TEST_F(JsonOutputTest, MembersAndElementsAreSeparatedAtEveryDepth) {
  json_begin_object();
  json_key("a");
  json_begin_array();
  json_number(1);
  json_begin_object();
  json_end_object();
  // Closing the inner object must bring back the array's own place, so that null gets its comma.
  json_null();
  json_end_array();
  json_key("b");
  json_bool(true);
  json_end_object();
  json_end_line();
  json_begin_object();
  json_end_object();
  json_end_line();
  EXPECT_EQ(taken(), "{\"a\":[1,{},null],\"b\":true}\n{}\n");
}

TEST_F(JsonOutputTest, NestingPastTheLimitIsRefusedAndWritesNothing) {
  for (int i = 0; i < kMostJsonDepth; ++i) ASSERT_EQ(json_begin_array(), 0) << i;
  EXPECT_EQ(json_begin_array(), -1);
  EXPECT_EQ(json_begin_object(), -1);
  // The refused begins must leave no trace: 7 is still the first element of the innermost array
  // and gets no comma, and exactly 31 ends match below.
  json_number(7);
  for (int i = 0; i < kMostJsonDepth; ++i) ASSERT_EQ(json_end_array(), 0) << i;
  EXPECT_EQ(taken(), std::string(kMostJsonDepth, '[') + "7" + std::string(kMostJsonDepth, ']'));
}

TEST_F(JsonOutputTest, ACloseThatDoesNotMatchItsOpenIsRefused) {
  EXPECT_EQ(json_end_object(), -1);  // nothing open
  EXPECT_EQ(json_end_array(), -1);
  json_begin_object();
  json_key("list");
  json_begin_array();
  EXPECT_EQ(json_end_object(), -1);  // the array is open
  // Succeeds only because the refused end above left the array open.
  EXPECT_EQ(json_end_array(), 0);
  EXPECT_EQ(json_end_array(), -1);  // the object is open
  EXPECT_EQ(json_end_object(), 0);
  EXPECT_EQ(json_end_object(), -1);
  EXPECT_EQ(taken(), "{\"list\":[]}");
}

}  // namespace
