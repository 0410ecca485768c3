# The report is coloured on a terminal and plain otherwise, plain for NO_COLOR (when not empty) and for
# TERM=dumb, and --color and --no-color decide over all of that. The terminal is a pseudo-terminal made
# by util-linux's script(1).
#   cmake -DCHECKER=... -DDISC=... -P RunColourCheck.cmake

find_program(SCRIPT_COMMAND script)
if(NOT SCRIPT_COMMAND)
  message(FATAL_ERROR "script(1) from util-linux is needed to give the checker a terminal")
endif()
string(ASCII 27 escape)

# expect_colour(<yes|no> <environment...> -- <options...>): on a terminal, with the environment changed.
function(expect_colour wanted)
  set(environment --unset=NO_COLOR TERM=xterm)
  set(options "")
  set(in_options FALSE)
  foreach(arg IN LISTS ARGN)
    if(arg STREQUAL "--")
      set(in_options TRUE)
    elseif(in_options)
      string(APPEND options " ${arg}")
    else()
      list(APPEND environment ${arg})
    endif()
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment}
                          ${SCRIPT_COMMAND} -qec "'${CHECKER}'${options} '${DISC}'" /dev/null
                  OUTPUT_VARIABLE output RESULT_VARIABLE code TIMEOUT 30)
  string(FIND "${output}" "${escape}[" at)
  if(wanted AND at EQUAL -1)
    message(FATAL_ERROR "no colour on a terminal with ${ARGN}:\n${output}")
  elseif(NOT wanted AND NOT at EQUAL -1)
    message(FATAL_ERROR "colour on a terminal with ${ARGN}")
  endif()
endfunction()

expect_colour(YES)
expect_colour(YES -- --format=gcc)
expect_colour(NO -- --no-color)
expect_colour(NO -- --color --no-color)
expect_colour(YES -- --no-color --color)
expect_colour(NO NO_COLOR=1)
expect_colour(YES NO_COLOR=)
expect_colour(NO TERM=dumb)
expect_colour(YES NO_COLOR=1 -- --color)
expect_colour(NO -- --format=json)

execute_process(COMMAND ${CHECKER} --color ${DISC} OUTPUT_VARIABLE forced)
string(FIND "${forced}" "${escape}[" at)
if(at EQUAL -1)
  message(FATAL_ERROR "no colour with --color")
endif()
