#include <gtest/gtest.h>

#include <random>
#include <string>

#include "util/TextSearch.h"

namespace welcome::testing {
namespace {

TEST(TextSearch, AnswersAsStringFindDoes) {
  const struct {
    std::string Text;
    std::string Pattern;
  } cases[] = {
      {"", ""},
      {"abc", ""},
      {"", "a"},
      {"a", "ab"},
      {"ts_doit('A')", "')"},
      {"')", "')"},
      {std::string(100, '\'') + "')", "')"},
      {std::string(40, 'j') + "javascript", "javascript"},
      {"javascrip" + std::string(31, 't') + "javascript", "javascript"},  // candidates whose middle differs
      {std::string(17, 'x') + "ab" + std::string(15, 'x'), "ab"},         // across a 16-byte boundary
      {std::string(64, 'a'), "b"},
      {std::string(64, 'a') + "b", "b"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FindText(c.Text, c.Pattern), std::string_view(c.Text).find(c.Pattern));
}

TEST(TextSearch, AgreesWithStringFindOnRandomTextFromASmallAlphabet) {
  std::mt19937 random(20261215);
  const std::string alphabet = "ja')";
  const auto make = [&](std::size_t length) {
    std::string text(length, ' ');
    for (auto& c : text) c = alphabet[random() % alphabet.size()];
    return text;
  };
  for (int round = 0; round < 2000; ++round) {
    const std::string text = make(random() % 200);
    const std::string pattern = make(1 + random() % 5);
    ASSERT_EQ(FindText(text, pattern), std::string_view(text).find(pattern)) << text << " / " << pattern;
  }
}

}  // namespace
}  // namespace welcome::testing
