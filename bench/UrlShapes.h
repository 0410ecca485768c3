#pragma once

// The URL shapes that make the page-command search go furthest, shared by the benchmarks.

#include <cstddef>
#include <string>

#include "dialog/PageCommandUrl.h"

namespace welcome::bench {

// No command at all, a command whose argument is the whole URL, a web-link prefix whose "')" never
// comes (every character the end marker's first), and decoys that share the first and last characters
// of every prefix at every other position.
enum class TShape { PlainPage, LongLesson, UnclosedWebLink, Decoys };

inline std::string MakeUrl(TShape shape, std::size_t length) {
  switch (shape) {
    case TShape::PlainPage:
      return "file:///disc/" + std::string(length, 'a');
    case TShape::LongLesson:
      return std::string(kLessonPrefix) + std::string(length, 'j') + "')";
    case TShape::UnclosedWebLink:
      return std::string(kWebLinkPrefix) + std::string(length, '\'') + std::string(kDoitPrefix);
    case TShape::Decoys: {
      std::string url = "javascript:";
      while (url.size() < length) url += "j'";
      return url + std::string(kDoitPrefix) + "')";
    }
  }
  return {};
}

}  // namespace welcome::bench
