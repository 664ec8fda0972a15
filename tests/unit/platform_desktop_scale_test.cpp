// The desktop's scale factor from its three sources, in their order, and what is no factor.
#include <gtest/gtest.h>

#include "platform/desktop_scale.h"

namespace {

using desktop_scale::Source;

TEST(DesktopScale, XftDpiFromTheResourceDatabase) {
  struct Case {
    const char* resources;
    std::optional<double> dpi;
  } cases[] = {
      {"Xft.dpi:\t192\n", 192},
      // As GNOME's settings daemon leaves them: among other resources, without a last line feed.
      {"Xcursor.size:\t48\nXft.antialias:\t1\nXft.dpi:\t144\nXft.rgba:\trgb", 144},
      {"Xft.dpi: 120.5\r\n", 120.5},
      {"  Xft.dpi :\t96  \n", 96},
      {"Xft.dpi:\t96\nXft.dpi:\t192\n", 192},  // the later one counts, as xrdb keeps it
      {"", std::nullopt},
      {"Xft.hinting:\t1\n", std::nullopt},
      {"Xft.dpi2:\t192\n*dpi:\t192\nXft.dpi\n", std::nullopt},
      {"Xft.dpi:\tlarge\n", std::nullopt},
      {"Xft.dpi:\t192dpi\n", std::nullopt},
      {"Xft.dpi:\t0\n", std::nullopt},
      {"Xft.dpi:\t-96\n", std::nullopt},
      {"Xft.dpi:\tnan\n", std::nullopt},
      {"Xft.dpi:\t\n", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resources);
    EXPECT_EQ(c.dpi, desktop_scale::xft_dpi(c.resources));
  }
}

// ZORVAN_SCALE, then GDK_SCALE, then Xft.dpi, else 1; a source that holds no factor is passed
// over, and a factor is held within 1 and 4.
TEST(DesktopScale, SourcesInTheirOrderWithinBounds) {
  struct Case {
    const char* zorvan;
    const char* gdk;
    const char* resources;
    double factor;
    Source source;
  } cases[] = {
      {nullptr, nullptr, "", 1, Source::kNone},
      {nullptr, nullptr, "Xft.dpi:\t192\n", 2, Source::kXftDpi},
      {nullptr, nullptr, "Xft.dpi:\t144\n", 1.5, Source::kXftDpi},
      {nullptr, nullptr, "Xft.dpi:\t120\n", 1.25, Source::kXftDpi},
      {nullptr, nullptr, "Xft.dpi:\t96\n", 1, Source::kXftDpi},
      {nullptr, "2", "Xft.dpi:\t144\n", 2, Source::kGdkScale},
      {"1.5", "2", "Xft.dpi:\t192\n", 1.5, Source::kZorvanScale},
      {"1", nullptr, "Xft.dpi:\t192\n", 1, Source::kZorvanScale},  // the user's choice over the desktop's
      {"1,25", nullptr, "", 1.25, Source::kZorvanScale},           // a decimal comma, as Czech writes it
      // Held within the bounds.
      {nullptr, nullptr, "Xft.dpi:\t72\n", 1, Source::kXftDpi},
      {nullptr, nullptr, "Xft.dpi:\t480\n", 4, Source::kXftDpi},
      {"0.5", nullptr, "", 1, Source::kZorvanScale},
      {"10", nullptr, "", 4, Source::kZorvanScale},
      // Passed over: empty, no number, GTK's whole numbers only, nothing positive.
      {"", "", "Xft.dpi:\t144\n", 1.5, Source::kXftDpi},
      {"big", "2x", "Xft.dpi:\t144\n", 1.5, Source::kXftDpi},
      {"1.5.1", "1.5", "Xft.dpi:\t144\n", 1.5, Source::kXftDpi},
      {"0", "0", "", 1, Source::kNone},
      {"-2", "-2", "", 1, Source::kNone},
      {"inf", nullptr, "", 1, Source::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zorvan ? c.zorvan : "(unset)") + " " + (c.gdk ? c.gdk : "(unset)") + " " + c.resources);
    const desktop_scale::Factor f = desktop_scale::choose(c.zorvan, c.gdk, c.resources);
    EXPECT_DOUBLE_EQ(c.factor, f.value);
    EXPECT_EQ(c.source, f.source);
  }
}

// Lengths and fonts in pixels, and the fewest units whose length holds a measured one.
// The main window (472 × 340) on screens of several sizes: a factor that fits stays, a larger one
// is held to the largest quarter that fits, and a screen smaller than the layout keeps factor 1.
TEST(DesktopScale, AFactorIsHeldToWhatFitsTheScreen) {
  const struct {
    double asked;
    int screen_w, screen_h;
    double got;
  } cases[] = {
      {4.0, 1024, 768, 2.0},  {2.0, 1024, 768, 2.0},  {1.5, 1024, 768, 1.5},  {4.0, 3840, 2160, 4.0},
      {4.0, 1920, 1080, 3.0}, {3.5, 1366, 768, 2.25}, {2.17, 1024, 768, 2.0}, {1.0, 800, 600, 1.0},
      {2.0, 400, 300, 1.0},   {1.25, 400, 300, 1.0},  {4.0, 0, 0, 4.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.asked) + " on " + std::to_string(c.screen_w) + "x" + std::to_string(c.screen_h));
    const double got = desktop_scale::fitting(c.asked, 472, 340, c.screen_w, c.screen_h);
    EXPECT_EQ(c.got, got);
    if (got > 1 && c.screen_w > 0) {
      EXPECT_LE(desktop_scale::pixels(472, got), c.screen_w);
      EXPECT_LE(desktop_scale::pixels(340, got), c.screen_h);
    }
  }
}

TEST(DesktopScale, UnitsInPixels) {
  EXPECT_EQ(472, desktop_scale::pixels(472, 1));
  EXPECT_EQ(944, desktop_scale::pixels(472, 2));
  EXPECT_EQ(708, desktop_scale::pixels(472, 1.5));
  EXPECT_EQ(20, desktop_scale::pixels(13, 1.5));
  // Fonts round down, so that a text keeps within its box: 11 at 1.5 is 16, not 17.
  EXPECT_EQ(11, desktop_scale::font_pixels(11, 1));
  EXPECT_EQ(16, desktop_scale::font_pixels(11, 1.5));
  EXPECT_EQ(13, desktop_scale::font_pixels(11, 1.25));
  EXPECT_EQ(22, desktop_scale::font_pixels(11, 2));
  for (double f : {1.0, 1.25, 1.5, 2.0}) {
    SCOPED_TRACE(f);
    for (int px = 1; px < 60; ++px) {
      const int units = desktop_scale::units_holding(px, f);
      EXPECT_GE(desktop_scale::pixels(units, f), px);
      EXPECT_LT((units - 1) * f, px) << units;
    }
  }
  EXPECT_EQ(33, desktop_scale::units_holding(33, 1));
  EXPECT_EQ(22, desktop_scale::units_holding(33, 1.5));
}

}  // namespace
