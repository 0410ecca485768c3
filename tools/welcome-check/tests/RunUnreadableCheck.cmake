# Folders and files that the user may not read are reported with the system's reason, never as missing,
# and the checker ends with its own code for "could not check" (3). The checker runs as another
# account (through setpriv) on a copy of a disc whose parts only root may read.
#   cmake -DCHECKER=... -DDISC=<a clean disc> -P RunUnreadableCheck.cmake

execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
find_program(SETPRIV setpriv)
if(NOT uid STREQUAL "0" OR NOT SETPRIV)
  message("SKIPPED: only root can run the checker as another account")
  return()
endif()

# The other account must reach the checker and the disc: both go to a scratch folder of their own
# under the system's temporary folder, whatever the build folder's permissions.
execute_process(COMMAND mktemp -d OUTPUT_VARIABLE scratch OUTPUT_STRIP_TRAILING_WHITESPACE)
file(CHMOD ${scratch} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
       WORLD_READ WORLD_EXECUTE)
file(COPY ${CHECKER} DESTINATION ${scratch})
get_filename_component(checker_name ${CHECKER} NAME)
set(CHECKER ${scratch}/${checker_name})
set(copy ${scratch}/disc)
file(COPY ${DISC}/ DESTINATION ${copy})
file(CHMOD_RECURSE ${copy} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
       WORLD_READ WORLD_EXECUTE)
# A folder of pages, the settings file and an installer that only root may read.
file(CHMOD ${copy}/Help/Welcome/media DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(CHMOD ${copy}/System/info.ini PERMISSIONS OWNER_READ OWNER_WRITE)
file(CHMOD ${copy}/Install/Install_Extra.exe PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

execute_process(COMMAND ${SETPRIV} --reuid=65534 --regid=65534 --clear-groups ${CHECKER} --target=linux ${copy}
                OUTPUT_VARIABLE report ERROR_VARIABLE errors RESULT_VARIABLE code)
file(REMOVE_RECURSE ${scratch})
if(NOT code EQUAL 3)
  message(FATAL_ERROR "exit ${code}, expected 3 (could not check)\n${report}${errors}")
endif()
foreach(expected
    "could not look for \"media/clips.html\": the folder Help/Welcome/media cannot be read (Permission denied)"
    "the settings file cannot be read (Permission denied)"
    "could not read the extra installer Install/Install_Extra.exe (Permission denied)"
    "could not check 4 parts of the disc")
  string(FIND "${report}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no \"${expected}\" in\n${report}")
  endif()
endforeach()
string(FIND "${report}" "which is not on the disc" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "a folder that may not be read is reported as missing:\n${report}")
endif()
