#include "platform/linux/SocketNameHolder.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/posix/FileDescriptor.h"

namespace welcome {
namespace {

struct TDumpRequest {
  nlmsghdr Header;
  unix_diag_req Request;
};

// What one socket of the dump says about the name, if it is a stream socket bound to it. A connection
// waiting in a listener's queue carries the listener's name but is made by the kernel with no account
// of its own (it reads as root): only bound and listening sockets are asked for, never those. False
// when the socket holds the name and the kernel is too old (before 5.3) to say whose it is.
bool Read(const nlmsghdr* message, std::string_view wanted, uid_t user, TSocketNameHolders& holders) {
  const auto* socket = static_cast<const unix_diag_msg*>(NLMSG_DATA(message));
  if (message->nlmsg_len < NLMSG_LENGTH(sizeof *socket) || socket->udiag_type != SOCK_STREAM) return true;
  auto length = static_cast<int>(message->nlmsg_len - NLMSG_LENGTH(sizeof *socket));
  std::string_view name;
  std::optional<uid_t> owner;
  for (auto* attribute = reinterpret_cast<const rtattr*>(socket + 1); RTA_OK(attribute, length);
       attribute = RTA_NEXT(attribute, length)) {
    const auto* data = static_cast<const char*>(RTA_DATA(attribute));
    const size_t size = RTA_PAYLOAD(attribute);
    if (attribute->rta_type == UNIX_DIAG_NAME) name = std::string_view(data, size);
    if (attribute->rta_type == UNIX_DIAG_UID && size >= sizeof(uint32_t)) {
      uint32_t uid = 0;
      std::memcpy(&uid, data, sizeof uid);
      owner = uid;
    }
  }
  if (name.size() != wanted.size() + 1 || name.front() != '\0' || name.substr(1) != wanted) return true;
  holders.Anyone = true;
  if (!owner) return false;
  holders.ThisUser = holders.ThisUser || *owner == user;
  return true;
}

}  // namespace

std::optional<TSocketNameHolders> SocketNameHolders(std::string_view abstractName, uid_t user) {
  const TFileDescriptor diag(socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG));
  if (!diag) return std::nullopt;
  TDumpRequest request{};
  request.Header.nlmsg_len = sizeof request;
  request.Header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  request.Header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
  request.Request.sdiag_family = AF_UNIX;
  request.Request.udiag_states = (1U << TCP_LISTEN) | (1U << TCP_CLOSE);
  request.Request.udiag_show = UDIAG_SHOW_NAME | UDIAG_SHOW_UID;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  if (sendto(diag.Get(), &request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&kernel),
             sizeof kernel) != static_cast<ssize_t>(sizeof request))
    return std::nullopt;

  TSocketNameHolders holders;
  std::vector<char> buffer(size_t{32} * 1024);
  for (;;) {
    const ssize_t received = recv(diag.Get(), buffer.data(), buffer.size(), 0);
    if (received < 0 && errno == EINTR) continue;
    if (received <= 0) return std::nullopt;
    auto length = static_cast<unsigned>(received);
    for (auto* message = reinterpret_cast<const nlmsghdr*>(buffer.data()); NLMSG_OK(message, length);
         message = NLMSG_NEXT(message, length)) {
      if (message->nlmsg_type == NLMSG_DONE) return holders;
      if (message->nlmsg_type == NLMSG_ERROR) return std::nullopt;
      if (message->nlmsg_type == SOCK_DIAG_BY_FAMILY && !Read(message, abstractName, user, holders))
        return std::nullopt;
    }
  }
}

}  // namespace welcome
