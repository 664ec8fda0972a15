/*
 * Checks the Windows-1250 conversion both ways: Czech letters against fixed bytes, then the 256
 * single bytes by a round trip, then input with no counterpart, which becomes question marks
 * instead of an error.
 */
#include <gtest/gtest.h>

#include <string>

#include "db/cp1250.h"

TEST(Cp1250, CzechLettersMapToTheirBytesAndBack) {
  const std::string utf8 = "ěščřžýáíéúůďťňó ĚŠČŘŽÝÁÍÉÚŮĎŤŇÓ";
  const std::string bytes =
      "\xEC\x9A\xE8\xF8\x9E\xFD\xE1\xED\xE9\xFA\xF9\xEF\x9D\xF2\xF3 "
      "\xCC\x8A\xC8\xD8\x8E\xDD\xC1\xCD\xC9\xDA\xD9\xCF\x8D\xD2\xD3";
  EXPECT_EQ(utf8_to_cp1250(utf8), bytes);
  EXPECT_EQ(cp1250_to_utf8(bytes), utf8);
}

TEST(Cp1250, EveryDefinedByteRoundTripsAndUndefinedOnesBecomeQuestionMarks) {
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const bool undefined = b == 0x81 || b == 0x83 || b == 0x88 || b == 0x90 || b == 0x98;
    if (undefined)
      EXPECT_EQ(cp1250_to_utf8(byte), "?") << "byte " << b;
    else
      EXPECT_EQ(utf8_to_cp1250(cp1250_to_utf8(byte)), byte) << "byte " << b;
  }
  EXPECT_EQ(cp1250_to_utf8("\x80\xA0\xFF"), "€\u00A0˙");
}

TEST(Cp1250, UnrepresentableAndMalformedInputBecomesQuestionMarks) {
  // A valid character outside the code page gives one question mark whatever its length, so ж漢😀
  // gives three. A sequence cut short gives one for all its bytes, but the overlong C0 AF gives
  // one per byte.
  const struct {
    const char* utf8;
    const char* expected;
  } cases[] = {
      {"ж漢😀", "???"},
      {"€ł", "\x80\xB3"},
      {"a\xFF"
       "b",
       "a?b"},
      {"a\xC3", "a?"},  // cut off at the end
      {"a\xE4\xBD"
       "b",
       "a?b"},                  // cut off before an ASCII byte
      {"\xC0\xAF", "??"},       // overlong slash
      {"\xED\xA0\x80", "???"},  // UTF-16 surrogate
      {"\x80"
       "x",
       "?x"},  // stray continuation byte
  };
  for (const auto& c : cases) EXPECT_EQ(utf8_to_cp1250(c.utf8), c.expected) << c.utf8;
}
