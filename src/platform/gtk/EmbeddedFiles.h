#pragma once

#include <string>

namespace welcome {

// The bytes of a file compiled into the launcher (Welcome.gresource.xml lists them), or empty when
// none has that name. The launcher reads no file of its own besides the disc's.
std::string EmbeddedFile(const char* name);

}  // namespace welcome
