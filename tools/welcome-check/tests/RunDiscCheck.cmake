# Runs the real checker on a fixture disc and compares its report for people with the expected one,
# its exit code with the expected code, and its JSON report with the same verdict.
#   cmake -DCHECKER=... -DDISC=... -DEXPECTED=... -DEXIT=... -P RunDiscCheck.cmake
# With UPDATE=1 the expected report is rewritten from the checker's output instead.

execute_process(COMMAND ${CHECKER} ${DISC} OUTPUT_VARIABLE report ERROR_VARIABLE errors RESULT_VARIABLE code)
file(REAL_PATH "${DISC}" disc_path)
string(REPLACE "${disc_path}/" "{disc}/" report "${report}")

if(UPDATE)
  file(WRITE ${EXPECTED} "${report}")
  return()
endif()

string(ASCII 27 escape)
string(FIND "${report}" "${escape}" colour_at)
if(NOT colour_at EQUAL -1)
  message(FATAL_ERROR "colour codes in a report that does not go to a terminal")
endif()
file(READ ${EXPECTED} expected)
if(NOT report STREQUAL expected)
  file(WRITE ${EXPECTED}.actual "${report}")
  message(FATAL_ERROR "the report differs from ${EXPECTED}; see ${EXPECTED}.actual\n${report}")
endif()
if(NOT code EQUAL EXIT)
  message(FATAL_ERROR "exit code ${code}, expected ${EXIT}; ${errors}")
endif()

execute_process(COMMAND ${CHECKER} --json ${DISC} OUTPUT_VARIABLE json RESULT_VARIABLE json_code)
string(JSON json_exit ERROR_VARIABLE json_error GET "${json}" exit_code)
if(json_error)
  message(FATAL_ERROR "the JSON report does not parse: ${json_error}\n${json}")
endif()
string(JSON errors_count GET "${json}" errors)
string(JSON commands_count LENGTH "${json}" commands)
string(JSON caption GET "${json}" settings 0 value)
if(NOT json_exit EQUAL EXIT OR NOT json_code EQUAL EXIT)
  message(FATAL_ERROR "the JSON report says exit ${json_exit} and the checker ended with ${json_code}, expected ${EXIT}")
endif()
string(FIND "${report}" "${caption}" caption_at)
if(caption_at EQUAL -1)
  message(FATAL_ERROR "the JSON caption \"${caption}\" is not in the report for people")
endif()
message(STATUS "${DISC}: exit ${code}, ${errors_count} errors, ${commands_count} commands")
