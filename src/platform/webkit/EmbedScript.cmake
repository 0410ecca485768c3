# Writes a file's bytes into a C++ header as a constant, so that the program carries the file and reads
# none of its own at run time; any back end can compile it, with no resource system of its platform.
# cmake -DINPUT=file -DOUTPUT=header.h -DNAME=kConstant -P EmbedScript.cmake
# The header defines NAME as a std::string_view of the exact bytes, every one written as an escape.
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
# Lines of 8 bytes, as adjacent string literals.
string(REGEX REPLACE "((\\\\x[0-9a-f][0-9a-f])(\\\\x[0-9a-f][0-9a-f])(\\\\x[0-9a-f][0-9a-f])(\\\\x[0-9a-f][0-9a-f])(\\\\x[0-9a-f][0-9a-f])(\\\\x[0-9a-f][0-9a-f])(\\\\x[0-9a-f][0-9a-f])(\\\\x[0-9a-f][0-9a-f]))" "\\1\"\n    \"" escaped "${escaped}")
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
cmake_path(GET INPUT FILENAME source)
file(WRITE "${OUTPUT}" "// Generated from ${source} by EmbedScript.cmake.
#pragma once

#include <string_view>

namespace welcome {

inline constexpr std::string_view ${NAME}{
    \"${escaped}\",
    ${size}};

}  // namespace welcome
")
