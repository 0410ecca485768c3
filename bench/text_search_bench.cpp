// FindText against the standard searches on the texts the page-command protocol searches: every
// navigation URL is searched for "javascript", the end marker and the three prefixes, whatever it holds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "UrlShapes.h"
#include "dialog/PageCommandUrl.h"
#include "util/TextSearch.h"

namespace {

using namespace welcome;

using bench::MakeUrl;
using bench::TShape;

constexpr std::string_view kPatterns[] = {"javascript", kCommandEnd, kWebLinkPrefix, kLessonPrefix,
                                          kDoitPrefix};

std::size_t WithFindText(std::string_view text, std::string_view pattern) { return FindText(text, pattern); }

std::size_t WithStringViewFind(std::string_view text, std::string_view pattern) { return text.find(pattern); }

// The searcher is built for each search, as a caller that is handed the pattern would build it.
std::size_t WithHorspool(std::string_view text, std::string_view pattern) {
  const auto found = std::search(text.begin(), text.end(),
                                 std::boyer_moore_horspool_searcher(pattern.begin(), pattern.end()));
  return found == text.end() ? std::string_view::npos : static_cast<std::size_t>(found - text.begin());
}

using TFind = std::size_t (*)(std::string_view, std::string_view);

void SearchAll(benchmark::State& state, TFind find, TShape shape) {
  const std::string url = MakeUrl(shape, static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    for (const auto pattern : kPatterns) benchmark::DoNotOptimize(find(url, pattern));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(url.size()));
}

struct TNamedShape {
  const char* Name;
  TShape Shape;
};
constexpr TNamedShape kShapes[] = {{"PlainPage", TShape::PlainPage},
                                   {"LongLesson", TShape::LongLesson},
                                   {"UnclosedWebLink", TShape::UnclosedWebLink},
                                   {"Decoys", TShape::Decoys}};

struct TNamedSearch {
  const char* Name;
  TFind Find;
};
constexpr TNamedSearch kSearches[] = {
    {"FindText", &WithFindText}, {"StringViewFind", &WithStringViewFind}, {"Horspool", &WithHorspool}};

}  // namespace

int main(int argc, char** argv) {
  for (const auto& shape : kShapes)
    for (const auto& search : kSearches)
      benchmark::RegisterBenchmark((std::string(shape.Name) + "/" + search.Name).c_str(), SearchAll,
                                   search.Find, shape.Shape)
          ->RangeMultiplier(32)
          ->Range(64, 2 << 20);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
