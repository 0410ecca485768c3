# The engine table the checker is built with is the one the pinned browser data gives: the generator run
# again over the installed package (scripts/setup puts it there from the lock file) writes the same bytes,
# and the data installed is the version the lock file names.
#   cmake -DNODE=<node> -DDATA=<engine-data folder> -DTABLE=<EngineGaps.inc> -P RunEngineGapsCheck.cmake

file(READ ${DATA}/package-lock.json lock)
string(JSON pinned GET "${lock}" packages "node_modules/@mdn/browser-compat-data" version)
set(installed_json ${DATA}/node_modules/@mdn/browser-compat-data/package.json)
if(NOT EXISTS ${installed_json})
  message(FATAL_ERROR "the browser data is not installed in ${DATA}: run scripts/setup")
endif()
file(READ ${installed_json} package)
string(JSON installed GET "${package}" version)
if(NOT installed STREQUAL pinned)
  message(FATAL_ERROR "the installed browser data is ${installed}, the lock file pins ${pinned}: run scripts/setup")
endif()

execute_process(COMMAND ${NODE} ${DATA}/generate-engine-gaps.js WORKING_DIRECTORY ${DATA}
                OUTPUT_VARIABLE generated ERROR_VARIABLE err RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the generator failed (${result}):\n${err}")
endif()
file(READ ${TABLE} committed)
if(NOT generated STREQUAL committed)
  file(WRITE ${TABLE}.actual "${generated}")
  message(FATAL_ERROR "${TABLE} is not what the browser data ${pinned} gives (written beside it as .actual): "
                      "run the generator again, as its first lines say")
endif()
string(FIND "${committed}" "kGapDataVersion = \"${pinned}\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${TABLE} does not name the pinned data version ${pinned}")
endif()
