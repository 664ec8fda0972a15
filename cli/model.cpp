/*
 * Turns a module record into the figures and texts that the reporters print. figures() fixes the
 * order, the tests first and then the two scores, and gives each figure the slot of the record
 * where figure_value() and ratio_of() find its number.
 */
#include "cli/model.h"

#include "db/cp1250.h"
#include "platform/translation.h"

namespace cli {

// Each row of the test table keeps its rate at its place in kMeasuredResults, the processor tests first.
static_assert(bench::kTestCount == kMeasuredResultCount && bench::kCpuTestCount == kCpuResultCount,
              "kMeasuredResults (db/modul.h) has a slot for every row of the test table, the processor tests first");

std::array<Figure, kFigureCount> figures() {
  std::array<Figure, kFigureCount> f{};
  for (int i = 0; i < bench::kTestCount; ++i)
    f[i] = {bench::kTests[i].key, tr(bench::kTests[i].label), kMeasuredResults[i], false};
  f[bench::kTestCount] = {"cpu_score", "processor score", result::kMarks, true};
  f[bench::kTestCount + 1] = {"gfx_score", "graphics score", result::kMarksGfx, true};
  return f;
}

// The slot comes from the test's position in the table, so the argument must be an element of
// bench::kTests itself and not a copy.
result::Index result_slot(const bench::Test& test) { return kMeasuredResults[&test - bench::kTests.data()]; }

// The record stores unsigned 32-bit numbers. With all bits set, a rate reads as -1 and a score as
// 4294967295.
int64_t figure_value(const modul& m, const Figure& f) {
  const uint32_t v = m.vysledek[f.index];
  return f.is_score ? int64_t{v} : int64_t{static_cast<int32_t>(v)};
}

std::array<std::string, kModuleTextCount> texts_of_record(const modul& m) {
  std::array<std::string, kModuleTextCount> texts;
  for (int i = 0; i < kModuleTextCount; ++i) {
    std::string s(m.*kModuleTexts[i].field);
    // Takes off one line end at most, before the conversion from CP1250.
    if (!s.empty() && s.back() == '\n') s.pop_back();
    texts[i] = cp1250_to_utf8(s);
  }
  return texts;
}

const char* status_name(TestStatus s) {
  switch (s) {
    case TestStatus::kCounted:
      return "counted";
    case TestStatus::kNotCounted:
      return "not counted";
    case TestStatus::kSkipped:
      return "skipped";
  }
  return "";
}

std::optional<double> ratio_of(const modul& m, const modul& base, const Figure& f) {
  const int64_t b = figure_value(base, f);
  // Without this check a base of 0 would give infinity or NaN, which JSON cannot write as a
  // number.
  if (b == 0) return std::nullopt;
  return static_cast<double>(figure_value(m, f)) / static_cast<double>(b);
}

std::string screen_text(const bench::ScreenSize& s) {
  return std::to_string(s.width) + "x" + std::to_string(s.height) + "x" + std::to_string(s.depth);
}

}  // namespace cli
