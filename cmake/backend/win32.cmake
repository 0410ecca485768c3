# The Windows launcher: Win32 windows hosting the system's WebBrowser control, cross-built with MinGW-w64.
set(WELCOME_BACKEND_SYSTEM Windows)

# The linker writes the build time into the PE header unless told not to.
add_link_options(-Wl,--no-insert-timestamp)

# The file-system calls under the core; src/platform/win32 makes them with the launcher.
macro(welcome_backend_files)
  target_link_libraries(welcome_core PUBLIC welcome_win32_files)
endmacro()

# The exe, its test driver and stub, and the tests that check the exe and drive it under Wine.
macro(welcome_backend_launcher)
  add_subdirectory(${CMAKE_SOURCE_DIR}/src/platform/win32)
endmacro()
