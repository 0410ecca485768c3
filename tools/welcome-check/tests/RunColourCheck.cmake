# The report is coloured on a terminal and plain otherwise. The terminal is a pseudo-terminal made by
# util-linux's script(1).
#   cmake -DCHECKER=... -DDISC=... -P RunColourCheck.cmake

find_program(SCRIPT_COMMAND script)
if(NOT SCRIPT_COMMAND)
  message(FATAL_ERROR "script(1) from util-linux is needed to give the checker a terminal")
endif()
string(ASCII 27 escape)

function(run_on_terminal options result)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=NO_COLOR
                          ${SCRIPT_COMMAND} -qec "'${CHECKER}' ${options} '${DISC}'" /dev/null
                  OUTPUT_VARIABLE output RESULT_VARIABLE code TIMEOUT 30)
  set(${result} "${output}" PARENT_SCOPE)
endfunction()

run_on_terminal("" coloured)
string(FIND "${coloured}" "${escape}[" at)
if(at EQUAL -1)
  message(FATAL_ERROR "no colour on a terminal:\n${coloured}")
endif()

run_on_terminal("--no-color" plain)
string(FIND "${plain}" "${escape}" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "colour on a terminal despite --no-color")
endif()

execute_process(COMMAND ${CHECKER} --color ${DISC} OUTPUT_VARIABLE forced)
string(FIND "${forced}" "${escape}[" at)
if(at EQUAL -1)
  message(FATAL_ERROR "no colour with --color")
endif()
