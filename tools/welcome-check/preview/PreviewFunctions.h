#pragma once

// The engine functions the preview needs beyond the launcher's: running a script in the page,
// taking its picture, watching its loads and blocking every load that is no disc file. They are looked
// up in the engine's library once it is loaded, so that the launcher's start does not depend on them.

#include <cairo.h>

#include "platform/gtk/WebKitLibrary.h"

namespace welcome::preview {

#define WELCOME_PREVIEW_FUNCTIONS(X)              \
  X(cairo_image_surface_get_height)               \
  X(cairo_image_surface_get_width)                \
  X(cairo_surface_destroy)                        \
  X(cairo_surface_write_to_png_stream)            \
  X(jsc_value_to_string)                          \
  X(webkit_uri_scheme_request_finish)             \
  X(webkit_uri_scheme_request_finish_error)       \
  X(webkit_uri_scheme_request_get_uri)            \
  X(webkit_script_dialog_confirm_set_confirmed)   \
  X(webkit_user_content_filter_store_new)         \
  X(webkit_user_content_filter_store_save)        \
  X(webkit_user_content_filter_store_save_finish) \
  X(webkit_user_content_filter_unref)             \
  X(webkit_user_content_manager_add_filter)       \
  X(webkit_web_context_register_uri_scheme)       \
  X(webkit_web_resource_get_uri)                  \
  X(webkit_web_view_evaluate_javascript)          \
  X(webkit_web_view_evaluate_javascript_finish)   \
  X(webkit_web_view_get_snapshot)                 \
  X(webkit_web_view_get_snapshot_finish)          \
  X(webkit_web_view_terminate_web_process)

class TPreviewFunctions {
 public:
  // Throws TToolkitFailure naming the first function the engine lacks.
  explicit TPreviewFunctions(const TWebKitLibrary& webKit);

// NOLINTNEXTLINE(bugprone-macro-parentheses): the argument names a member
#define WELCOME_PREVIEW_FUNCTION(name) decltype(&::name) name = nullptr;
  WELCOME_PREVIEW_FUNCTIONS(WELCOME_PREVIEW_FUNCTION)
#undef WELCOME_PREVIEW_FUNCTION
};

}  // namespace welcome::preview
