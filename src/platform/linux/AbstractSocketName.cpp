#include "platform/linux/AbstractSocketName.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "platform/Toolkit.h"
#include "platform/linux/SocketNameHolder.h"
#include "platform/posix/SystemFailure.h"

namespace welcome {

TAbstractSocketName::TAbstractSocketName(const std::string& name) {
  if (name.size() + 1 > sizeof FAddress.sun_path) throw TToolkitFailure("the name " + name + " is too long");
  FAddress.sun_family = AF_UNIX;
  std::memcpy(FAddress.sun_path + 1, name.data(), name.size());
  FLength = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

std::string_view TAbstractSocketName::Abstract() const {
  return {FAddress.sun_path + 1, FLength - offsetof(sockaddr_un, sun_path) - 1};
}

TFileDescriptor ListenOnAbstractName(const TAbstractSocketName& name, const std::string& shown) {
  TFileDescriptor own(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!own) ThrowSystemFailure("socket", "cannot make a socket for the name", shown);
  if (bind(own.Get(), name.Address(), name.Length()) != 0) {
    if (errno != EADDRINUSE) ThrowSystemFailure("bind", "cannot take the name", shown);
    return {};
  }
  // A later start asks who holds the name by connecting; nobody answers, and the backlog is large
  // enough that those asks never fill it.
  if (listen(own.Get(), SOMAXCONN) != 0) ThrowSystemFailure("listen", "cannot listen on the name", shown);
  return own;
}

bool HeldByThisUser(const TAbstractSocketName& name, bool bound) {
  if (const auto holders = SocketNameHolders(name.Abstract(), geteuid())) return holders->ThisUser;
  for (int attempt = 0; attempt < (bound ? 50 : 1); ++attempt) {
    if (attempt > 0) usleep(1000);
    TFileDescriptor probe(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!probe) return false;
    if (connect(probe.Get(), name.Address(), name.Length()) != 0) {
      if (errno == EAGAIN) return true;
      continue;
    }
    ucred holder{};
    socklen_t size = sizeof holder;
    return getsockopt(probe.Get(), SOL_SOCKET, SO_PEERCRED, &holder, &size) == 0 && holder.uid == geteuid();
  }
  return false;
}

}  // namespace welcome
