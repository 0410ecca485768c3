# The Linux launcher: a GTK 3 window with a WebKitGTK view. Its build is the host's: it carries the unit
# tests, the disc checker, the end-to-end tests, the benchmarks and the release kit.
set(WELCOME_BACKEND_SYSTEM Linux)

# The file-system calls under the core, POSIX's and Linux's own, on the C library alone: the Linux
# launcher's and the disc checker's.
macro(welcome_backend_files)
  add_subdirectory(${CMAKE_SOURCE_DIR}/src/platform/posix)
  add_subdirectory(${CMAKE_SOURCE_DIR}/src/platform/linux)
  target_link_libraries(welcome_core PUBLIC welcome_posix welcome_linux)
endmacro()

macro(welcome_backend_launcher)
  enable_testing()
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/unit)
  # The Linux launcher is the build's main product: without its libraries the build stops here rather
  # than going on without the launcher and its end-to-end tests.
  find_package(PkgConfig)
  if(PkgConfig_FOUND)
    pkg_check_modules(WEBKIT IMPORTED_TARGET gtk+-3.0 webkit2gtk-4.1)
    pkg_check_modules(GTK IMPORTED_TARGET gtk+-3.0)
  endif()
  if(NOT WEBKIT_FOUND)
    message(FATAL_ERROR "The Linux launcher needs pkg-config, GTK 3 and WebKitGTK 4.1 (Debian: pkg-config "
                        "libgtk-3-dev libwebkit2gtk-4.1-dev); scripts/setup installs them.")
  endif()
  # The launcher's embedded resources are compiled as C.
  enable_language(C)
  add_subdirectory(${CMAKE_SOURCE_DIR}/src/platform/webkit)
  add_subdirectory(${CMAKE_SOURCE_DIR}/src/platform/gtk)
  foreach(extra tests/e2e/linux tests/e2e/hostile tests/kit tools bench)
    if(EXISTS ${CMAKE_SOURCE_DIR}/${extra}/CMakeLists.txt)
      add_subdirectory(${CMAKE_SOURCE_DIR}/${extra})
    endif()
  endforeach()
  include(${CMAKE_SOURCE_DIR}/cmake/ReleaseKit.cmake)
endmacro()
