/*
 * Looks up messages in the built English catalog and checks both the text and the pointer that
 * comes back. A test chooses the catalog with use_message_catalog, then asks for messages by the
 * address of their written text. The catalog state is shared by the whole process, so the fixture
 * clears it after each test.
 */
#include "platform/message_catalog.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/sjis_utf8.h"

namespace {

std::string to_utf8(const char* sjis_text) {
  SjisToUtf8 converter;
  std::string text(sjis_text);
  std::string out(sjis_to_utf8_room(text.size()), '\0');
  size_t n =
      sjis_to_utf8(converter, reinterpret_cast<const unsigned char*>(text.data()), text.size(), out.data());
  out.resize(n);
  return out;
}

class MessageCatalogTest : public ::testing::Test {
 protected:
  void TearDown() override {
    reset_message_catalog_state();
    // With UTF-8 on, a lookup may have taken codes for characters that Shift-JIS lacks; these
    // belong to the conversion, not to the catalog.
    reset_sjis_utf8_state();
  }
};

TEST_F(MessageCatalogTest, WithoutACatalogEveryMessageIsItself) {
  const char* question = "Kot No. ? ";
  // On two const char* EXPECT_EQ compares addresses: the same pointer must come back, not an equal
  // copy.
  EXPECT_EQ(message_text(question), question);
  EXPECT_FALSE(messages_translated());
}

// The en dash of the English question is a character that Shift-JIS lacks: a UTF-8 terminal gets
// it back, any other an ASCII dash.
TEST_F(MessageCatalogTest, ACatalogsCharactersReachEitherTerminal) {
  ASSERT_TRUE(use_message_catalog(KOT_LOCALE_BUILD_DIR, "en", true));
  EXPECT_TRUE(messages_translated());
  const char* question = "Kot No. ? ";
  const char* shown = message_text_unchecked(question);
  EXPECT_EQ(to_utf8(shown), "Dictionary number (1\u2013%d, or all)? ");
  EXPECT_EQ(message_text(question), shown);  // looked up once

  // Choosing a catalog again frees the kept texts, so shown is no longer valid from here on and
  // the question is converted anew.
  ASSERT_TRUE(use_message_catalog(KOT_LOCALE_BUILD_DIR, "en_US.UTF-8", false));
  EXPECT_STREQ(message_text(question), "Dictionary number (1-%d, or all)? ");
}

TEST_F(MessageCatalogTest, AMessageTheCatalogLacksStaysAsWritten) {
  ASSERT_TRUE(use_message_catalog(KOT_LOCALE_BUILD_DIR, "en", true));
  const char* unknown = "no such message\n";
  EXPECT_EQ(message_text(unknown), unknown);
  const char* empty = "";
  EXPECT_EQ(message_text(empty), empty);  // not the catalog's header
}

TEST_F(MessageCatalogTest, ACountingMessageTakesTheFormOfItsNumber) {
  const char* echo = "\t%d \x8d\x80\x96\xda\n";  // 項目
  EXPECT_EQ(message_text_plural(echo, 1), echo);
  ASSERT_TRUE(use_message_catalog(KOT_LOCALE_BUILD_DIR, "en", true));
  EXPECT_STREQ(message_text_plural(echo, 1), "\t%d entry\n");
  EXPECT_STREQ(message_text_plural(echo, 0), "\t%d entries\n");
  EXPECT_STREQ(message_text_plural(echo, 17), "\t%d entries\n");
  // 2 and 3 select the same catalog form, and a form is kept under its own address, so both give
  // one pointer.
  EXPECT_EQ(message_text_plural(echo, 2), message_text_plural(echo, 3));  // looked up once
}

}  // namespace
