#pragma once

#include <type_traits>

namespace welcome {

// A back end's own object behind the interface the dialog hands back to it (the form a panel goes on,
// the panel a view goes in). A toolkit is only ever handed the objects it made itself.
template <class Own, class Interface>
Own& BackEndCast(Interface& made) {
  static_assert(std::is_base_of_v<Interface, Own>);
  return static_cast<Own&>(made);
}

}  // namespace welcome
