#pragma once

#include <sys/socket.h>
#include <sys/un.h>

#include <string>
#include <string_view>

#include "platform/posix/FileDescriptor.h"

namespace welcome {

// A name in Linux's abstract socket namespace: no folder holds it, any account may bind it, and it is
// gone with the process whose socket holds it.
class TAbstractSocketName {
 public:
  // Throws TToolkitFailure when the name does not fit a socket address.
  explicit TAbstractSocketName(const std::string& name);
  std::string_view Abstract() const;
  const sockaddr* Address() const { return reinterpret_cast<const sockaddr*>(&FAddress); }
  socklen_t Length() const { return FLength; }

 private:
  sockaddr_un FAddress{};
  socklen_t FLength = 0;
};

// A stream socket of this process bound to the name and listening on it, or an empty descriptor when
// another socket has the name bound. The socket is closed on exec: programs this process starts may
// outlive it and must not keep the name taken. Any other failure throws TToolkitFailure naming the
// name as `shown`.
TFileDescriptor ListenOnAbstractName(const TAbstractSocketName& name, const std::string& shown);

// Whether a socket of this user holds the name. The kernel's socket table says whose socket is bound
// to it, whatever its queue holds: another account that fills the queue of our socket's name with
// connections cannot make it look free. Where the table cannot be asked, a connection tells: a holder
// of ours listens right after it has bound the name, so a name known to be bound (`bound`) is asked
// again for a little while before its holder counts as someone else, who binds without listening; and
// a queue too full to take the connection counts as ours.
bool HeldByThisUser(const TAbstractSocketName& name, bool bound);

}  // namespace welcome
