// The English texts for one test: the catalogue the build compiled, and the Czech texts again
// afterwards.
#pragma once

#include <gtest/gtest.h>

#include "platform/translation.h"
#include "tests/support/files.h"

class EnglishTexts {
 public:
  EnglishTexts() { EXPECT_TRUE(translation::use_compiled_catalogue(read_file(ZORVAN_CATALOGUE))) << ZORVAN_CATALOGUE; }
  ~EnglishTexts() { translation::use_czech(); }
  EnglishTexts(const EnglishTexts&) = delete;
  EnglishTexts& operator=(const EnglishTexts&) = delete;
};
