# Folders and files that the user may not read are reported with the system's reason, never as missing,
# and the checker ends with its own code for "could not check" (3). The checker runs as another
# account (through setpriv) on a copy of a disc whose parts only root may read.
#   cmake -DCHECKER=... -DDISC=<a clean disc> -DWORK=<a scratch folder> -P RunUnreadableCheck.cmake

execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
find_program(SETPRIV setpriv)
if(NOT uid STREQUAL "0" OR NOT SETPRIV)
  message("SKIPPED: only root can run the checker as another account")
  return()
endif()

set(copy ${WORK}/unreadable-disc)
file(REMOVE_RECURSE ${copy})
file(COPY ${DISC}/ DESTINATION ${copy})
file(CHMOD_RECURSE ${copy} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
       WORLD_READ WORLD_EXECUTE)
# A folder of pages, the settings file and an installer that only root may read.
file(CHMOD ${copy}/Help/Welcome/media DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(CHMOD ${copy}/System/info.ini PERMISSIONS OWNER_READ OWNER_WRITE)
file(CHMOD ${copy}/Install/Install_Extra.exe PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

execute_process(COMMAND ${SETPRIV} --reuid=65534 --regid=65534 --clear-groups ${CHECKER} --target=linux ${copy}
                OUTPUT_VARIABLE report ERROR_VARIABLE errors RESULT_VARIABLE code)
file(REMOVE_RECURSE ${copy})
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
