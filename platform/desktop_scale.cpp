/*
 * Picks a scale factor from two settings and the X resource text, then converts between layout
 * units and pixels with it. Each candidate goes through a strict parser that returns nothing for
 * unusable text, which is how choose falls through to the next source. The chosen value is
 * clamped, and fitting can lower it for a small screen. Nothing here keeps state, so callers pass
 * the factor to each conversion.
 */
#include "platform/desktop_scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace desktop_scale {

namespace {

std::string_view trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The whole text as a finite positive number, with a decimal point or comma; nothing otherwise.
std::optional<double> positive_number(std::string_view text) {
  std::string s(trim(text));
  // The copy exists for this replacement: "1,5" reads as 1.5, while "1,234.5" becomes "1.234.5"
  // and fails the whole-text check.
  std::replace(s.begin(), s.end(), ',', '.');
  double v = 0;
  const char* end = s.data() + s.size();
  const auto [at, error] = std::from_chars(s.data(), end, v, std::chars_format::fixed);
  // The fixed format stops at an exponent, so "1e3" is refused by at != end; from_chars accepts
  // "inf" and "nan", hence isfinite.
  if (s.empty() || error != std::errc() || at != end || !std::isfinite(v) || v <= 0) return std::nullopt;
  return v;
}

std::optional<double> whole_number(std::string_view text) {
  text = trim(text);
  long v = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, v);
  if (text.empty() || error != std::errc() || at != end || v <= 0) return std::nullopt;
  return static_cast<double>(v);
}

double bounded(double v) { return std::clamp(v, kMinFactor, kMaxFactor); }

}  // namespace

std::optional<double> xft_dpi(const std::string& resources) {
  std::optional<double> found;
  std::string_view rest(resources);
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || trim(line.substr(0, colon)) != "Xft.dpi") continue;
    // Assigned without returning, so a later line wins even when it is malformed and resets the
    // result to nothing.
    found = positive_number(line.substr(colon + 1));
  }
  return found;
}

Factor choose(const char* zorvan_scale, const char* gdk_scale, const std::string& resources) {
  if (zorvan_scale && *zorvan_scale)
    if (const std::optional<double> v = positive_number(zorvan_scale)) return {bounded(*v), Source::kZorvanScale};
  if (gdk_scale && *gdk_scale)
    if (const std::optional<double> v = whole_number(gdk_scale)) return {bounded(*v), Source::kGdkScale};
  // 144 dpi gives 1.5; 48 dpi gives 0.5, which is raised to 1.
  if (const std::optional<double> dpi = xft_dpi(resources)) return {bounded(*dpi / kBaseDpi), Source::kXftDpi};
  return {};
}

double fitting(double factor, int layout_w, int layout_h, int screen_w, int screen_h) {
  if (layout_w <= 0 || layout_h <= 0 || screen_w <= 0 || screen_h <= 0) return factor;
  const double room = std::min(static_cast<double>(screen_w) / layout_w, static_cast<double>(screen_h) / layout_h);
  if (factor <= room) return factor;
  constexpr double kSteps = 4;
  // An 800x600 layout on 1366x768 has room for 1.28, so a factor of 2 becomes floor(5.12) / 4 =
  // 1.25.
  return std::max(kMinFactor, std::floor(room * kSteps) / kSteps);
}

int pixels(int units, double factor) { return static_cast<int>(std::lround(units * factor)); }

// The small addition keeps a product just under a whole number, through rounding error, from
// losing a pixel.
int font_pixels(int size, double factor) { return std::max(1, static_cast<int>(std::floor(size * factor + 1e-9))); }

// Rounds up so the length is covered: 100 pixels at 1.5 need 67 units.
int units_holding(int pixel_length, double factor) {
  // A little below a whole unit counts as that unit: 1.5 * (33 / 1.5) is 33 within rounding.
  return static_cast<int>(std::ceil(pixel_length / factor - 1e-9));
}

}  // namespace desktop_scale
