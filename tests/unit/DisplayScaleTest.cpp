#include <gtest/gtest.h>

#include <string>

#include "platform/Centring.h"
#include "platform/DisplayScale.h"

namespace welcome::testing {
namespace {

// The dialog's client area at the common display scalings, and where its window sits on a display of
// that density: the frame around it comes from the system and is given here as it is at that density.
struct TScaleCase {
  const char* Name;
  int Dpi;
  TBounds Design;
  TBounds Scaled;
  friend void PrintTo(const TScaleCase& c, std::ostream* os) { *os << c.Name; }
};

class DisplayScale : public ::testing::TestWithParam<TScaleCase> {};

TEST_P(DisplayScale, ScalesTheDesignToTheDisplay) {
  const auto& c = GetParam();
  const TBounds scaled = ScaledForDpi(c.Design, c.Dpi);
  EXPECT_EQ(scaled.Left, c.Scaled.Left);
  EXPECT_EQ(scaled.Top, c.Scaled.Top);
  EXPECT_EQ(scaled.Width, c.Scaled.Width);
  EXPECT_EQ(scaled.Height, c.Scaled.Height);
}

constexpr TBounds kClient{.Width = 800, .Height = 614};

INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayScale,
    ::testing::Values(TScaleCase{"At100Percent", 96, kClient, kClient},
                      // 614 x 1.25 = 767.5: a half pixel rounds up, as the system rounds it.
                      TScaleCase{"At125Percent", 120, kClient, {.Width = 1000, .Height = 768}},
                      TScaleCase{"At150Percent", 144, kClient, {.Width = 1200, .Height = 921}},
                      TScaleCase{"At175Percent", 168, kClient, {.Width = 1400, .Height = 1075}},
                      TScaleCase{"At200Percent", 192, kClient, {.Width = 1600, .Height = 1228}},
                      TScaleCase{"At300Percent", 288, kClient, {.Width = 2400, .Height = 1842}},
                      // Odd edges: two rectangles that touch at 96 touch when scaled.
                      TScaleCase{"OffsetChild",
                                 120,
                                 {.Left = 3, .Top = 5, .Width = 7, .Height = 9},
                                 {.Left = 4, .Top = 6, .Width = 9, .Height = 12}},
                      TScaleCase{"ChildBesideIt",
                                 120,
                                 {.Left = 10, .Top = 14, .Width = 2, .Height = 2},
                                 {.Left = 13, .Top = 18, .Width = 2, .Height = 2}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Centred in device pixels of the primary display, never above or left of it.
struct TPlaceCase {
  const char* Name;
  int Dpi;
  TBounds Display;
  TBounds Frame;  // the frame's own thickness at that density, around a client at 0,0
  int Left;
  int Top;
  friend void PrintTo(const TPlaceCase& c, std::ostream* os) { *os << c.Name; }
};

class ScaledPlace : public ::testing::TestWithParam<TPlaceCase> {};

TEST_P(ScaledPlace, CentresTheScaledWindow) {
  const auto& c = GetParam();
  const TBounds client = ScaledForDpi(kClient, c.Dpi);
  const TBounds place = CentredOn(c.Display, client.Width + c.Frame.Width, client.Height + c.Frame.Height);
  EXPECT_EQ(place.Left, c.Left);
  EXPECT_EQ(place.Top, c.Top);
}

// A fixed dialog's frame around its client area, about as thick as a system draws it at 150 % and 200 %.
constexpr TBounds kFrameAt150{.Width = 9, .Height = 44};
constexpr TBounds kFrameAt200{.Width = 12, .Height = 58};

INSTANTIATE_TEST_SUITE_P(
    Cases, ScaledPlace,
    ::testing::Values(TPlaceCase{"FullHdAt150", 144, {.Width = 1920, .Height = 1080}, kFrameAt150, 355, 57},
                      TPlaceCase{"FourKAt200", 192, {.Width = 3840, .Height = 2160}, kFrameAt200, 1114, 437},
                      // 1366 x 768 at 150 %: taller than the display, the window keeps to its top.
                      TPlaceCase{"LaptopAt150", 144, {.Width = 1366, .Height = 768}, kFrameAt150, 78, 0},
                      TPlaceCase{
                          "SmallDisplayAt200", 192, {.Width = 1280, .Height = 1024}, kFrameAt200, 0, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

// Desktop font scaling as the screen's resolution reports it, and the zoom that takes it back out.
TEST(FontScale, ZoomTakesItBackOut) {
  const struct {
    double Resolution;
    double Zoom;
  } cases[] = {{96, 1.0},
               {144, 2.0 / 3},
               {192, 0.5},
               {72, 4.0 / 3},
               // Unknown: the engine takes 96 itself.
               {-1, 1.0},
               {0, 1.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ZoomUndoingFontScale(c.Resolution), c.Zoom) << c.Resolution;
}

}  // namespace
}  // namespace welcome::testing
