#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

#include "app/SingleInstanceGuard.h"

namespace welcome {
namespace {

// Holds a socket bound to a name in the abstract namespace. Such a name is no file: nothing is written,
// and the kernel frees it the moment the last descriptor closes, whichever way the process ends.
class TAbstractSocketGuard final : public TSingleInstanceGuard {
 public:
  explicit TAbstractSocketGuard(int socket) : FSocket(socket) {}
  ~TAbstractSocketGuard() override { close(FSocket); }
  TAbstractSocketGuard(const TAbstractSocketGuard&) = delete;
  TAbstractSocketGuard& operator=(const TAbstractSocketGuard&) = delete;

 private:
  int FSocket;
};

}  // namespace

std::unique_ptr<TSingleInstanceGuard> AcquireSingleInstance(const char* name) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const size_t length = std::strlen(name);
  // The leading NUL of sun_path selects the abstract namespace.
  if (length + 1 > sizeof(address.sun_path)) return nullptr;
  std::memcpy(address.sun_path + 1, name, length);

  // Close-on-exec: installers started by the launcher outlive it and must not keep the name taken.
  const int raw = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (raw < 0) return nullptr;
  auto guard = std::make_unique<TAbstractSocketGuard>(raw);
  const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
  if (bind(raw, reinterpret_cast<const sockaddr*>(&address), size) != 0) return nullptr;
  return guard;
}

}  // namespace welcome
