#pragma once

#include <cstddef>
#include <string_view>

namespace welcome {

// Position of the first occurrence of the pattern in the text, or std::string_view::npos; the same
// answer as std::string_view::find, but linear and fast whatever shape the text has, since web pages
// can hand over megabytes of text built to make a naive search crawl. On such text it is an order of
// magnitude faster than std::string_view::find and std::boyer_moore_horspool_searcher
// (bench/text_search_bench.cpp); only on text without the pattern's first character is memchr faster.
std::size_t FindText(std::string_view text, std::string_view pattern);

}  // namespace welcome
