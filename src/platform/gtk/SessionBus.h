#pragma once

#include <gio/gio.h>

#include <memory>

#include "platform/gtk/GObjectPtr.h"

namespace welcome {

// The toolkit and the browser engine each look the user's session bus up on their own while the first
// page is opened (whether files can be dropped through the desktop's file-transfer service, when the
// view is made; the accessibility bus, when the engine starts its web process), and each look-up
// connects anew once the previous connection has been let go. Where no bus address is set, every one
// of those connections also runs a helper program to find the bus, on the way to the first page.
// Connecting once, in the background, and keeping that connection lets all of them share it.
class TSessionBus {
 public:
  TSessionBus();
  ~TSessionBus();
  TSessionBus(const TSessionBus&) = delete;
  TSessionBus& operator=(const TSessionBus&) = delete;

 private:
  using TSlot = TGObjectPtr<GDBusConnection>;
  static void OnConnected(GObject* source, GAsyncResult* result, gpointer slot);

  // Shared with the pending connection, which may complete after this object is gone.
  std::shared_ptr<TSlot> FConnection;
  TGObjectPtr<GCancellable> FCancellable;
};

}  // namespace welcome
