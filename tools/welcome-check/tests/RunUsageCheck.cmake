# The command line through the real checker: the conventions of command-line tools, and wrong usage
# told apart from a disc with errors (64, not 2).
#   cmake -DCHECKER=... -DFILE=<a file that is not a folder> -DGOOD=<a clean disc> -DBROKEN=<a disc with
#         errors> -DVERSION=<the project version> -DMANPAGE=<welcome-check.1> -DGUIDE=<authoring.md>
#         -P RunUsageCheck.cmake

# expect(<exit code> <text in the output> <stream: out, err or any> arguments...)
function(expect code message stream)
  execute_process(COMMAND ${CHECKER} ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE result)
  if(NOT result EQUAL code)
    message(FATAL_ERROR "welcome-check ${ARGN}: exit ${result}, expected ${code}\n${out}${err}")
  endif()
  if(stream STREQUAL "out")
    set(text "${out}")
  elseif(stream STREQUAL "err")
    set(text "${err}")
  else()
    set(text "${out}${err}")
  endif()
  string(FIND "${text}" "${message}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "welcome-check ${ARGN}: no \"${message}\" on std${stream} in\n${out}${err}")
  endif()
endfunction()

expect(64 "usage: welcome-check" any)
expect(64 "is not a folder" any ${FILE})
expect(64 "/no/such/disc does not exist" err /no/such/disc)
# --preview FOLDER takes the next word: a lone disc after it is the pictures' folder, and that is said.
expect(64 "--preview took \"${GOOD}\" as the folder for the pictures; write --preview=FOLDER" err --preview ${GOOD})
expect(64 "usage: welcome-check" any --frobnicate .)
expect(64 "usage: welcome-check" any a b)
expect(64 "usage: welcome-check" any --target amiga .)
expect(64 "usage: welcome-check" any . --target)
expect(0 "Exit code: 0 clean, 1 warnings, 2 errors" any --help)

# --help and --version answer on standard output; the version is the project's.
expect(0 "3 could not check" out --help)
expect(0 "--target" out --help)
expect(0 "welcome-check ${VERSION}\n" out --version)
# An unknown option is named on standard error, and nothing is checked.
expect(64 "--frobnicate" err --frobnicate ${GOOD})
expect(64 "unknown target \"macos\"" err --target=macos ${GOOD})
expect(64 "unknown format \"xml\"" err --format xml ${GOOD})
# --option=value and --option value are the same; "--" ends the options.
expect(0 "\"target\":\"linux\"" out --format=json --target linux -- ${GOOD})
# The good disc is for Linux: its scripts are errors for Windows.
expect(2 "\"target\":\"windows\"" out --format json --target=windows --no-color ${GOOD} --quiet)
# Several discs: every report, and the worst exit code of them.
expect(2 "Disc ${BROKEN}/" out --target=linux ${GOOD} ${BROKEN})
expect(2 "Disc ${GOOD}/" out --target=linux ${GOOD} ${BROKEN})
# --quiet: a clean disc prints nothing at all.
execute_process(COMMAND ${CHECKER} --quiet --target=linux ${GOOD} OUTPUT_VARIABLE quiet RESULT_VARIABLE code)
if(NOT code EQUAL 0 OR NOT quiet STREQUAL "")
  message(FATAL_ERROR "--quiet on a clean disc: exit ${code}, printed\n${quiet}")
endif()

# The manual page documents every option that --help lists, and every exit code.
execute_process(COMMAND ${CHECKER} --help OUTPUT_VARIABLE help)
file(READ ${MANPAGE} manual)
string(REPLACE "\\-" "-" manual "${manual}")
string(REGEX MATCHALL "--[a-z][a-z-]*" options "${help}")
foreach(option IN LISTS options)
  string(FIND "${manual}" "${option}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the manual page does not document ${option}")
  endif()
endforeach()
foreach(code 0 1 2 3 64)
  string(FIND "${manual}" ".B ${code}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the manual page does not document exit code ${code}")
  endif()
endforeach()

# Every option the author's guide shows is one that --help lists.
file(STRINGS ${GUIDE} guide_lines REGEX "welcome-check .*--")
foreach(line IN LISTS guide_lines)
  string(REGEX MATCHALL "--[a-z][a-z-]*" used "${line}")
  foreach(option IN LISTS used)
    string(REGEX MATCH "${option}[^a-z-]" listed "${help}")
    if(NOT listed)
      message(FATAL_ERROR "the guide uses ${option}, which --help does not list: ${line}")
    endif()
  endforeach()
endforeach()
# --json is the short form of --format=json, not a different report.
execute_process(COMMAND ${CHECKER} --json --target=linux ${GOOD} OUTPUT_VARIABLE short)
execute_process(COMMAND ${CHECKER} --format=json --target=linux ${GOOD} OUTPUT_VARIABLE long)
if(NOT short STREQUAL long)
  message(FATAL_ERROR "--json and --format=json differ:\n${short}\n${long}")
endif()
