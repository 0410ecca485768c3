/*
 * Checks CentredOn against a table of displays and window sizes: the window keeps its size and is
 * centred on the display, but its corner does not go past the display's origin when the window is
 * larger.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Centring.h"

namespace welcome::testing {
namespace {

// One display and window size, with the corner expected for them. The expected size is the given
// one.
struct TCentringCase {
  const char* Name;
  TBounds Display;
  int Width;
  int Height;
  int Left;
  int Top;
  friend void PrintTo(const TCentringCase& c, std::ostream* os) { *os << c.Name; }
};

class Centring : public ::testing::TestWithParam<TCentringCase> {};

TEST_P(Centring, PlacesTheWindowWhereEveryBackEndPutsIt) {
  const auto& c = GetParam();
  const TBounds place = CentredOn(c.Display, c.Width, c.Height);
  EXPECT_EQ(place.Left, c.Left);
  EXPECT_EQ(place.Top, c.Top);
  EXPECT_EQ(place.Width, c.Width);
  EXPECT_EQ(place.Height, c.Height);
}

// Each offset is half the spare room, rounded down, plus the display's origin. LargerDisplay:
// (1024 - 806) / 2 = 109 and (768 - 643) / 2 = 62.5, so 62. DisplayRightOfTheFirst: 1920 + (1280 -
// 800) / 2 = 2160. SmallerDisplay would give -83 across and is held at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Centring,
    ::testing::Values(
        TCentringCase{"LargerDisplay", {.Width = 1024, .Height = 768}, 806, 643, 109, 62},
        TCentringCase{
            "OddRemainderRoundsTowardsTheOrigin", {.Width = 1025, .Height = 769}, 806, 642, 109, 63},
        TCentringCase{
            "DisplayRightOfTheFirst", {.Left = 1920, .Width = 1280, .Height = 1024}, 800, 614, 2160, 205},
        // On a display smaller than the window the caption and close button stay on screen.
        TCentringCase{"SmallerDisplay", {.Width = 640, .Height = 480}, 806, 643, 0, 0},
        TCentringCase{"ExactFit", {.Width = 806, .Height = 643}, 806, 643, 0, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace welcome::testing
