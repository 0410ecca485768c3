# Writes the welcome-check package's change log, share/doc/welcome-check/changelog.gz, where the package
# is being installed. Run by `cmake --install` and CPack with WELCOME_VERSION and WELCOME_MAINTAINER set.
# The date is SOURCE_DATE_EPOCH's (the commit's time in scripts/release) when it is set, and gzip stores
# no name or time, so that two packagings of one commit give the same bytes.

string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(doc "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/doc/welcome-check")
file(MAKE_DIRECTORY "${doc}")
file(WRITE "${doc}/changelog"
     "welcome-check (${WELCOME_VERSION}) unstable; urgency=medium\n"
     "\n"
     "  * Release ${WELCOME_VERSION} of the Welcome kit.\n"
     "\n"
     " -- ${WELCOME_MAINTAINER}  ${date}\n")
execute_process(COMMAND gzip -9 -n -f "${doc}/changelog" RESULT_VARIABLE zipped)
if(NOT zipped EQUAL 0)
  message(FATAL_ERROR "could not compress ${doc}/changelog")
endif()
