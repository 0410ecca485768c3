// Handling time of one navigation against the length of its URL: the recognition must stay linear,
// since a page can hand the view a URL of any length.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "UrlShapes.h"
#include "dialog/dvdunit1.h"
#include "platform/headless/HeadlessToolkit.h"

namespace {

using namespace welcome;

using bench::MakeUrl;
using bench::TShape;

void HandleNavigation(benchmark::State& state, TShape shape) {
  const std::string folder = std::filesystem::temp_directory_path().string() + "/welcome-bench-missing/";
  THeadlessToolkit toolkit;
  TDvdWelcomeDlg dialog(toolkit, folder);
  toolkit.View->Document = "file://" + folder + "Help/Welcome/index.html";
  const std::string url = MakeUrl(shape, static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    toolkit.RecordingDesktop.Calls.clear();
    benchmark::DoNotOptimize(toolkit.View->BeforeNavigate(url));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(url.size()));
  state.SetComplexityN(state.range(0));
}

void BM_PlainPage(benchmark::State& state) { HandleNavigation(state, TShape::PlainPage); }
void BM_LongLesson(benchmark::State& state) { HandleNavigation(state, TShape::LongLesson); }
void BM_UnclosedWebLink(benchmark::State& state) { HandleNavigation(state, TShape::UnclosedWebLink); }
void BM_Decoys(benchmark::State& state) { HandleNavigation(state, TShape::Decoys); }

constexpr int64_t kTenMegabytes = 10 << 20;
BENCHMARK(BM_PlainPage)
    ->RangeMultiplier(8)
    ->Range(1 << 10, kTenMegabytes)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_LongLesson)
    ->RangeMultiplier(8)
    ->Range(1 << 10, kTenMegabytes)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_UnclosedWebLink)
    ->RangeMultiplier(8)
    ->Range(1 << 10, kTenMegabytes)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_Decoys)
    ->RangeMultiplier(8)
    ->Range(1 << 10, kTenMegabytes)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
