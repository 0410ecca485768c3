#pragma once

#include <gtk/gtk.h>

#include "platform/Toolkit.h"
#include "platform/gtk/GtkForm.h"

namespace welcome {

// A plain container placed at its bounds on the form; its children are placed at theirs inside it.
class TGtkPanel final : public TPanel {
 public:
  TGtkPanel(TGtkForm& owner, const TPanelDescription& description);

  TGtkForm& Form() const { return FOwner; }
  GtkFixed* ClientArea() const { return GTK_FIXED(FWidget); }

 private:
  TGtkForm& FOwner;
  GtkWidget* FWidget;  // owned by the form's window
};

}  // namespace welcome
