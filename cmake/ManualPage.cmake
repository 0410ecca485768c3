# A command's manual page: as it is in the release kit beside the command, and compressed, as man finds
# it, in the package (no name or time inside, so that two builds give the same bytes). The compressed
# page is built on the way to release_kit, which installs it.
function(welcome_manual_page page)
  set(gz ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz)
  add_custom_command(OUTPUT ${gz}
                     COMMAND gzip -9 -n -c ${CMAKE_CURRENT_SOURCE_DIR}/${page} > ${gz}
                     DEPENDS ${page} VERBATIM)
  string(REPLACE "." "_" target ${page})
  add_custom_target(${target}_manual ALL DEPENDS ${gz})
  add_dependencies(release_kit ${target}_manual)
  install(FILES ${page} DESTINATION . COMPONENT kit)
  install(FILES ${gz} DESTINATION share/man/man1 COMPONENT check)
endfunction()
