#pragma once

#include <string_view>

namespace welcome {

// Whether the bytes are well-formed UTF-8: no stray continuation bytes, no sequence cut short, no
// overlong forms, no UTF-16 surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view text);

}  // namespace welcome
