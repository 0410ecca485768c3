# What the release kit holds, as install rules of the component "kit", laid out as the kit's zip:
#
#   disc/          the template disc, ready to copy onto a disc: both launchers (the Windows build
#                  installs Welcome.exe here), the welcome page, the settings, the autorun files
#   welcome-check  and its manual page welcome-check.1, with welcome-preview beside it
#   welcome-brand  and its manual page welcome-brand.1: the author's icon and name on Welcome.exe
#   authoring.md   the disc author's guide
#   LICENSE
#
# scripts/release installs the Linux and the Windows build into one folder, adds SHA256SUMS and zips it.
# The component "check" is the welcome-check package that CPack makes beside the zip.

install(DIRECTORY template/ DESTINATION disc COMPONENT kit
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                              WORLD_READ WORLD_EXECUTE
        PATTERN ${WELCOME_STARTER_FILE_Linux} EXCLUDE)
# Desktops run the starter only with its execute permission.
install(PROGRAMS template/${WELCOME_STARTER_FILE_Linux} DESTINATION disc COMPONENT kit)
# The author drops the installers here; the folder ships empty.
install(DIRECTORY DESTINATION disc/Install COMPONENT kit)
install(FILES docs/authoring.md docs/template-preview.png docs/windows-preview.png LICENSE DESTINATION . COMPONENT kit)

set(CPACK_PACKAGE_NAME welcome-check)
set(CPACK_PACKAGE_VENDOR "${WELCOME_AUTHORS}")
set(CPACK_PACKAGE_CONTACT "${WELCOME_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "checks installation discs for the Welcome launcher")
set(CPACK_PACKAGE_DESCRIPTION
    "welcome-check reads an installation disc as the Welcome launcher does and reports the settings it\n"
    "will apply, its files and what every page command on the disc's welcome pages will do.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_INSTALL_DIRECTORY welcome-check)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_COMPONENTS_ALL check)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_CHECK_PACKAGE_NAME welcome-check)
set(CPACK_DEBIAN_CHECK_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Debian's long description, below the summary, in lines that fit a terminal.
string(CONCAT CPACK_DEBIAN_CHECK_DESCRIPTION
    "welcome-check reads an installation disc as the Welcome launcher does and\n"
    "reports the settings the launcher will apply, its files, which platform can\n"
    "run each program, and what every page command on the disc's welcome pages\n"
    "will do. welcome-brand writes a copy of the launcher's Welcome.exe with the\n"
    "author's icon and version strings.")
# What the commands link against, at the versions of the Debian release it is built on.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.34), libstdc++6 (>= 11), libgcc-s1, libglib2.0-0 (>= 2.74), libgumbo1 (>= 0.10), libtree-sitter0 (>= 0.20.7)")
# welcome-check --preview shows pages in the browser engine on a display, virtual where there is none;
# the checker runs without both, so the package recommends them and does not depend on them. Disc
# images are read with xorriso, which a check of a folder does without.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libwebkit2gtk-4.1-0, xvfb, xorriso")
include(CPack)
