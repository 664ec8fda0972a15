// What the readers of text from outside the program cost at the bounds they accept: a list of
// processors as long as a kernel file may be, a catalogue of the largest size with the most
// entries, and a sentence whose translation repeats its value up to the bound.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/interference.h"
#include "platform/translation.h"
#include "tests/support/catalogue.h"

namespace {

void BM_WidestCpuList(benchmark::State& state) {
  std::string text;
  while (text.size() + 8 <= 65536) text += "0-65535,";
  text.pop_back();
  for (auto _ : state) benchmark::DoNotOptimize(bench::parse_cpu_list(text));
}
BENCHMARK(BM_WidestCpuList)->Name("outside_text/cpu_list_64KiB_of_0-65535")->Unit(benchmark::kMillisecond);

void BM_LargestCatalogue(benchmark::State& state) {
  // Short distinct entries up to the bound: the most a catalogue can hold, each two table
  // entries of 8 bytes and two texts with their NULs.
  CatalogueTexts texts;
  for (size_t i = 0, size = 28; size < translation::kMaxCatalogueBytes - 64; ++i) {
    texts.push_back({"o" + std::to_string(i), "t" + std::to_string(i)});
    size += 16 + texts.back().first.size() + texts.back().second.size() + 2;
  }
  const std::string bytes = compiled_catalogue(texts);
  state.counters["bytes"] = static_cast<double>(bytes.size());
  state.counters["entries"] = static_cast<double>(texts.size());
  for (auto _ : state) benchmark::DoNotOptimize(translation::use_compiled_catalogue(bytes));
  translation::use_czech();
}
BENCHMARK(BM_LargestCatalogue)->Name("outside_text/catalogue_of_short_entries")->Unit(benchmark::kMillisecond);

void BM_RepeatedPlaceholder(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "{path}";
  const std::string path(253, 'p');
  for (auto _ : state) benchmark::DoNotOptimize(filled(text, {{"{path}", path}}));
}
BENCHMARK(BM_RepeatedPlaceholder)->Name("outside_text/filled_20000_placeholders")->Unit(benchmark::kMillisecond);

}  // namespace
