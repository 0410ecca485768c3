// Replaces the C++ runtime's default terminate handler in the Windows launcher. The default one prints
// the name of the escaping exception to a console that a windowed program does not have, and to do so
// carries the whole C++ name demangler, about a sixth of the exe. The launcher lets no exception escape;
// should one ever do so, the process ends at once, as it would after the message.

#include <cstdlib>

namespace __gnu_cxx {

// NOLINTNEXTLINE(bugprone-reserved-identifier): the runtime's own name, which this definition replaces
[[noreturn]] void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
