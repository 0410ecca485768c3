# Unit tests of the GTK back end's code and of the POSIX and Linux calls under it
# (tests/unit/CMakeLists.txt includes this file in the gtk build).
# The single-instance guard of the Linux launcher, over a runtime folder of the test's own.
target_sources(welcome_unit_tests PRIVATE SingleInstanceGuardTest.cpp
                                          ${CMAKE_SOURCE_DIR}/src/app/SingleInstanceGuard_linux.cpp)
# The launcher's reading of mail links, held against GLib's URI parser.
find_package(PkgConfig REQUIRED)
pkg_check_modules(UNIT_GLIB REQUIRED IMPORTED_TARGET glib-2.0)
target_sources(welcome_unit_tests PRIVATE MailLinkGUriTest.cpp)
target_link_libraries(welcome_unit_tests PRIVATE PkgConfig::UNIT_GLIB)
# What the Linux launcher starts, and with which words.
target_sources(welcome_unit_tests PRIVATE ProgramFileTest.cpp ShellWordsTest.cpp)
# The Linux launcher's walk for what a disc image holds that leads out of the disc.
target_sources(welcome_unit_tests PRIVATE DiscEntriesLeadingOutTest.cpp
                                          ${CMAKE_SOURCE_DIR}/src/platform/gtk/DiscEntriesLeadingOut.cpp)
target_link_libraries(welcome_unit_tests PRIVATE welcome_posix welcome_linux)
