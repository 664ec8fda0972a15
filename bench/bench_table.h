// The ten tests in the order a run performs them, the processor tests first, each declared once:
// what it is (bench/tests.h) beside its timed function. The timed functions are templates over
// the clock and the window the drawing tests draw on, so the program runs them with the tick
// count and its test window while tests and perf script the time and record the drawing; the
// timed loops themselves are the same templates.
#pragma once
#include <array>
#include <cstdint>
#include <tuple>
#include <utility>

#include "bench/cpu_testy.h"
#include "bench/graficke_testy.h"
#include "bench/tests.h"
#include "bench/timed_tests.h"
#include "platform/translation.h"

namespace bench {

// A test and its timed function, called with a value of the clock's type, the window to draw
// on, which the processor tests ignore, and the pace it keeps.
template <class Timed>
struct Declared {
  Test test;
  Timed timed;
};

template <class Timed>
constexpr Declared<Timed> declare(const Test& test, Timed timed) {
  return {test, timed};
}

inline constexpr auto kDeclaredTests = std::make_tuple(
    declare({"quicksort", N_("Třídění pole - Quicksort"), N_("Provádí se test: Quicksort..."), Group::kProcessor},
            [](auto clock, auto*, Pace& pace) { return test_quicksort<decltype(clock)>(pace); }),
    declare(
        {"transposition", N_("Transponování matice"), N_("Provádí se test: Transpozice matice..."), Group::kProcessor},
        [](auto clock, auto*, Pace& pace) { return test_transpozice<decltype(clock)>(pace); }),
    declare({"addition", N_("Sčítání čísel"), N_("Provádí se test: Sčítání..."), Group::kProcessor},
            [](auto clock, auto*, Pace& pace) { return test_scitani<decltype(clock)>(pace); }),
    declare({"multiplication", N_("Násobení čísel"), N_("Provádí se test: Násobení..."), Group::kProcessor},
            [](auto clock, auto*, Pace& pace) { return test_nasobeni<decltype(clock)>(pace); }),
    declare({"rectangles", N_("Obdélníky"), N_("Provádí se test: Obdélníky..."), Group::kDrawing},
            [](auto clock, auto* w, Pace& pace) { return test_obdelniky<decltype(clock)>(*w, pace); }),
    declare({"ellipses", N_("Elipsy"), N_("Provádí se test: Elipsy..."), Group::kDrawing},
            [](auto clock, auto* w, Pace& pace) { return test_elipsy<decltype(clock)>(*w, pace); }),
    declare({"pixels", N_("Pixely"), N_("Provádí se test: Pixely..."), Group::kDrawing},
            [](auto clock, auto* w, Pace& pace) { return test_pixely<decltype(clock)>(*w, pace); }),
    declare({"hlines", N_("Horizontály"), N_("Provádí se test: Horizontály..."), Group::kDrawing},
            [](auto clock, auto* w, Pace& pace) { return test_horizontaly<decltype(clock)>(*w, pace); }),
    declare({"vlines", N_("Vertikály"), N_("Provádí se test: Vertikály..."), Group::kDrawing},
            [](auto clock, auto* w, Pace& pace) { return test_vertikaly<decltype(clock)>(*w, pace); }),
    declare({"rotation", N_("Rotace"), N_("Provádí se test: Rotace..."), Group::kDrawing},
            [](auto clock, auto* w, Pace& pace) { return test_rotace<decltype(clock)>(*w, pace); }));

static_assert(std::tuple_size_v<decltype(kDeclaredTests)> == kTestCount, "kTestCount counts the declared tests");

namespace detail {

template <size_t... I>
constexpr std::array<Test, sizeof...(I)> tests_of(std::index_sequence<I...>) {
  return {std::get<I>(kDeclaredTests).test...};
}

}  // namespace detail

// The tests without their timed functions, for whatever names, groups or files them.
inline constexpr std::array<Test, kTestCount> kTests = detail::tests_of(std::make_index_sequence<kTestCount>());

namespace detail {

constexpr bool processor_tests_first() {
  for (int i = 0; i < kTestCount; ++i)
    if ((kTests[i].group == Group::kProcessor) != (i < kCpuTestCount)) return false;
  return true;
}
static_assert(processor_tests_first(), "the first kCpuTestCount tests are the processor tests, the rest draw");

}  // namespace detail

// A test as a run calls it, on one clock and one kind of window. A row does not depend on the
// clock, so one table driven by the tick count and another driven by a scripted clock have the
// same type and either can be handed to the run.
template <class Window>
struct TestRow : Test {
  // The processor tests ignore the window and may be given nullptr.
  int32_t (*run)(Window* window, Pace& pace);
};

namespace detail {

template <class Clock, class Window, size_t I>
int32_t run_declared(Window* window, Pace& pace) {
  return std::get<I>(kDeclaredTests).timed(Clock{}, window, pace);
}

template <class Clock, class Window, size_t... I>
std::array<TestRow<Window>, sizeof...(I)> rows_of(std::index_sequence<I...>) {
  return {TestRow<Window>{kTests[I], &run_declared<Clock, Window, I>}...};
}

}  // namespace detail

template <class Clock, class Window>
const TestRow<Window>* test_table() {
  static const std::array<TestRow<Window>, kTestCount> rows =
      detail::rows_of<Clock, Window>(std::make_index_sequence<kTestCount>());
  return rows.data();
}

}  // namespace bench
