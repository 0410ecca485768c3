# cmake -DSOURCE=<disc folder> -DDESTINATION=<staged disc> -DWINDOWS_LAUNCHER=<Welcome.exe> -P StageDisc.cmake
# File modes are kept: the stub installers and the player must stay executable.
file(COPY ${SOURCE}/ DESTINATION ${DESTINATION})
if(EXISTS ${WINDOWS_LAUNCHER})
  file(COPY ${WINDOWS_LAUNCHER} DESTINATION ${DESTINATION})
endif()
