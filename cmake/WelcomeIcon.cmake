# The application icon MAINICON is drawn from res/Welcome.svg when the launcher is built: rsvg-convert
# renders each size and icotool packs them into one .ico, the file the Windows resource script names
# and the Linux launcher embeds. The picture has one source, and no rendered copy can fall behind it.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)

# Adds the rule that writes <folder>/Welcome.ico and sets <variable> to its path. A target of the
# calling directory has to list the file among its sources for the rule to run.
function(welcome_icon folder variable)
  set(svg ${PROJECT_SOURCE_DIR}/res/Welcome.svg)
  set(ico ${folder}/Welcome.ico)
  set(render)
  set(pngs)
  foreach(size 16 24 32 48 64)
    list(APPEND render COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${folder}/${size}.png ${svg})
    list(APPEND pngs ${folder}/${size}.png)
  endforeach()
  # The 256-pixel picture (the shell's large views, and the caption at high scalings on a display of
  # its own) is kept as PNG, some 39 KB where a bitmap takes 270 KB; Windows reads it so from Vista on.
  list(APPEND render COMMAND ${RSVG_CONVERT} --width=256 --height=256 --output=${folder}/256.png ${svg})
  add_custom_command(OUTPUT ${ico}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    ${render}
    COMMAND ${ICOTOOL} --create --output=${ico} ${pngs} --raw=${folder}/256.png
    DEPENDS ${svg}
    COMMENT "Drawing the application icon from res/Welcome.svg"
    VERBATIM)
  set(${variable} ${ico} PARENT_SCOPE)
endfunction()
