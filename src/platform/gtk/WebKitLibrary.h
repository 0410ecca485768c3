#pragma once

#include <webkit2/webkit2.h>

namespace welcome {

// Every function of the browser engine that the launcher calls.
#define WELCOME_WEBKIT_FUNCTIONS(X)                              \
  X(webkit_authentication_request_cancel)                        \
  X(webkit_color_chooser_request_cancel)                         \
  X(webkit_color_chooser_request_finish)                         \
  X(webkit_color_chooser_request_get_rgba)                       \
  X(webkit_color_chooser_request_set_rgba)                       \
  X(webkit_download_cancel)                                      \
  X(webkit_file_chooser_request_cancel)                          \
  X(webkit_file_chooser_request_get_mime_types_filter)           \
  X(webkit_file_chooser_request_get_select_multiple)             \
  X(webkit_file_chooser_request_select_files)                    \
  X(webkit_memory_pressure_settings_free)                        \
  X(webkit_memory_pressure_settings_new)                         \
  X(webkit_memory_pressure_settings_set_kill_threshold)          \
  X(webkit_memory_pressure_settings_set_memory_limit)            \
  X(webkit_memory_pressure_settings_set_poll_interval)           \
  X(webkit_navigation_action_get_request)                        \
  X(webkit_navigation_action_is_user_gesture)                    \
  X(webkit_navigation_policy_decision_get_navigation_action)     \
  X(webkit_navigation_policy_decision_get_type)                  \
  X(webkit_permission_request_allow)                             \
  X(webkit_permission_request_deny)                              \
  X(webkit_policy_decision_ignore)                               \
  X(webkit_print_operation_run_dialog)                           \
  X(webkit_response_policy_decision_get_request)                 \
  X(webkit_response_policy_decision_get_type)                    \
  X(webkit_response_policy_decision_is_main_frame_main_resource) \
  X(webkit_response_policy_decision_is_mime_type_supported)      \
  X(webkit_script_dialog_close)                                  \
  X(webkit_script_dialog_confirm_set_confirmed)                  \
  X(webkit_script_dialog_get_dialog_type)                        \
  X(webkit_script_dialog_get_message)                            \
  X(webkit_script_dialog_prompt_get_default_text)                \
  X(webkit_script_dialog_prompt_set_text)                        \
  X(webkit_script_dialog_ref)                                    \
  X(webkit_script_dialog_unref)                                  \
  X(webkit_settings_new)                                         \
  X(webkit_settings_set_allow_file_access_from_file_urls)        \
  X(webkit_settings_set_auto_load_images)                        \
  X(webkit_settings_set_enable_developer_extras)                 \
  X(webkit_settings_set_enable_media)                            \
  X(webkit_settings_set_enable_media_stream)                     \
  X(webkit_settings_set_enable_webrtc)                           \
  X(webkit_settings_set_hardware_acceleration_policy)            \
  X(webkit_settings_set_media_playback_requires_user_gesture)    \
  X(webkit_uri_request_get_uri)                                  \
  X(webkit_user_content_filter_store_new)                        \
  X(webkit_user_content_filter_store_save)                       \
  X(webkit_user_content_filter_store_save_finish)                \
  X(webkit_user_content_filter_unref)                            \
  X(webkit_user_content_manager_add_filter)                      \
  X(webkit_user_content_manager_add_script)                      \
  X(webkit_user_content_manager_add_style_sheet)                 \
  X(webkit_user_content_manager_new)                             \
  X(webkit_user_script_new)                                      \
  X(webkit_user_script_unref)                                    \
  X(webkit_user_style_sheet_new)                                 \
  X(webkit_user_style_sheet_unref)                               \
  X(webkit_web_context_get_type)                                 \
  X(webkit_web_context_set_cache_model)                          \
  X(webkit_web_view_can_go_back)                                 \
  X(webkit_web_view_get_type)                                    \
  X(webkit_web_view_get_uri)                                     \
  X(webkit_web_view_go_back)                                     \
  X(webkit_web_view_load_uri)                                    \
  X(webkit_web_view_set_zoom_level)                              \
  X(webkit_website_data_manager_new_ephemeral)

// The browser engine's library, loaded when the first view is made rather than when the launcher
// starts: the engine's libraries run about a tenth of a second of start-up code of their own, which
// would otherwise come before the window shows. The launcher calls the library's own functions through
// this table, the engine's type look-ups (the `_get_type` functions) included, so that nothing of the
// engine runs before it is loaded; the build does not link the library, so a direct call fails to link.
class TWebKitLibrary {
 public:
  // Loads the library and looks up every function. Throws TToolkitFailure naming what is missing.
  TWebKitLibrary();
  // The library stays loaded: an engine that has started cannot be unloaded.
  ~TWebKitLibrary() = default;
  TWebKitLibrary(const TWebKitLibrary&) = delete;
  TWebKitLibrary& operator=(const TWebKitLibrary&) = delete;

  // A function of the engine or of a library it brings (its script engine, cairo) that only some
  // programs need; null when there is none of that name.
  void* Symbol(const char* name) const;
  // The function of that name, of the function's own type. Throws TToolkitFailure when there is none.
  template <class TFunction>
  void LookUp(TFunction& function, const char* name) const {
    // dlsym answers a function's address as an object pointer.
    function = reinterpret_cast<TFunction>(Symbol(name));
    if (function == nullptr) Missing(name);
  }

// NOLINTNEXTLINE(bugprone-macro-parentheses): the argument names a member
#define WELCOME_WEBKIT_FUNCTION(name) decltype(&::name) name = nullptr;
  WELCOME_WEBKIT_FUNCTIONS(WELCOME_WEBKIT_FUNCTION)
#undef WELCOME_WEBKIT_FUNCTION

 private:
  [[noreturn]] static void Missing(const char* name);

  void* FLibrary = nullptr;  // never closed, see above
};

}  // namespace welcome
