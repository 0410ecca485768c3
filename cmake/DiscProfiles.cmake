# What the build takes from the systems' disc profiles (the rows of src/dialog/DiscProfiles.h, which
# tests/unit/DiscProfilesTest.cpp holds this file to): each system's launcher file in a disc's root, and
# the starter program its desktop runs from there, where it has one. A back end names the system it
# builds for in WELCOME_BACKEND_SYSTEM (cmake/backend/NAME.cmake).
set(WELCOME_DISC_SYSTEMS Windows Linux)
set(WELCOME_LAUNCHER_FILE_Windows Welcome.exe)
set(WELCOME_LAUNCHER_FILE_Linux Welcome)
set(WELCOME_STARTER_FILE_Linux autorun)

# The launcher target's file takes its system's name: "Welcome.exe" is the name Welcome and the suffix
# .exe.
function(welcome_launcher_file_name target system)
  set(file "${WELCOME_LAUNCHER_FILE_${system}}")
  if(file STREQUAL "")
    message(FATAL_ERROR "cmake/DiscProfiles.cmake names no launcher file for the system \"${system}\"")
  endif()
  cmake_path(GET file STEM LAST_ONLY name)
  cmake_path(GET file EXTENSION LAST_ONLY suffix)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME "${name}" SUFFIX "${suffix}")
endfunction()
