# WELCOME_WINDOW_CLIENT: the dialog's client area (WIDTHxHEIGHT) as the form description gives it,
# printed by a program built from it, so that the scripts of the end-to-end and preview tests never
# read C++ themselves. They get it in their environment as WELCOME_WINDOW_CLIENT. The size decides
# which screens the scenarios ask for, so it is known when CMake runs, and a change to the form
# description runs CMake again.
include_guard(GLOBAL)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_SOURCE_DIR}/src/dialog/dvdunit1_form.h ${CMAKE_SOURCE_DIR}/src/platform/FormDescription.h)
try_run(window_client_ran window_client_built ${CMAKE_BINARY_DIR}/window_client_size
        ${CMAKE_CURRENT_LIST_DIR}/WindowClientSize.cpp
        CMAKE_FLAGS -DINCLUDE_DIRECTORIES=${CMAKE_SOURCE_DIR}/src
        CXX_STANDARD 20 CXX_STANDARD_REQUIRED ON
        COMPILE_OUTPUT_VARIABLE window_client_compiled RUN_OUTPUT_VARIABLE window_client)
if(NOT window_client_built OR NOT window_client_ran EQUAL 0 OR NOT window_client MATCHES "^[0-9]+x[0-9]+$")
  message(FATAL_ERROR "the dialog's client area could not be read from its form description:\n"
                      "${window_client_compiled}${window_client}")
endif()
set(WELCOME_WINDOW_CLIENT ${window_client} CACHE INTERNAL "the dialog's client area, WIDTHxHEIGHT")
