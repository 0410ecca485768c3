#include "platform/gtk/SessionBus.h"

namespace welcome {

TSessionBus::TSessionBus() : FConnection(std::make_shared<TSlot>()), FCancellable(g_cancellable_new()) {
  g_bus_get(G_BUS_TYPE_SESSION, FCancellable.Get(), OnConnected, new std::weak_ptr<TSlot>(FConnection));
}

TSessionBus::~TSessionBus() { g_cancellable_cancel(FCancellable.Get()); }

void TSessionBus::OnConnected(GObject* /*source*/, GAsyncResult* result, gpointer slot) {
  const std::unique_ptr<std::weak_ptr<TSlot>> owner(static_cast<std::weak_ptr<TSlot>*>(slot));
  GError* raw = nullptr;
  TSlot connection(g_bus_get_finish(result, &raw));
  const TGErrorPtr error(raw);
  // Without a session bus every look-up fails as it did before; there is nothing to keep.
  if (!connection) return;
  // A bus that goes away ends a connection's users, not the launcher.
  g_dbus_connection_set_exit_on_close(connection.Get(), FALSE);
  if (const auto target = owner->lock()) *target = std::move(connection);
}

}  // namespace welcome
