#pragma once

#include <sys/types.h>

#include <optional>
#include <string_view>

namespace welcome {

// Who holds an abstract socket name, as the kernel's socket table says: the account that made the
// stream socket bound to it (listening or not yet), no one, or nothing when the kernel cannot be asked.
// Unlike connecting to the name, asking cannot be misled by a holder whose queue others have filled.
struct TSocketNameHolders {
  bool ThisUser = false;  // a socket of this account holds it
  bool Anyone = false;    // any account's socket holds it
};
std::optional<TSocketNameHolders> SocketNameHolders(std::string_view abstractName, uid_t user);

}  // namespace welcome
