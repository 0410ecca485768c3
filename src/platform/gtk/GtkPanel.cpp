#include "platform/gtk/GtkPanel.h"

namespace welcome {

TGtkPanel::TGtkPanel(TGtkForm& owner, const TPanelDescription& description)
    : FOwner(owner), FWidget(gtk_fixed_new()) {
  gtk_widget_set_size_request(FWidget, description.Bounds.Width, description.Bounds.Height);
  gtk_fixed_put(owner.ClientArea(), FWidget, description.Bounds.Left, description.Bounds.Top);
}

}  // namespace welcome
