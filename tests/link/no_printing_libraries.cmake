# The program starts without the printing libraries: none of them is among
# the shared libraries it needs (its modules load them when a job needs them).
# cmake -DPROGRAM=path/to/kinscribe -P no_printing_libraries.cmake
execute_process(COMMAND readelf --dynamic "${PROGRAM}" OUTPUT_VARIABLE dynamic ERROR_VARIABLE errors
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "readelf could not read ${PROGRAM}: ${errors}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*" needed "${dynamic}")
if(NOT needed)
  message(FATAL_ERROR "${PROGRAM} needs no shared library at all: not the program's dynamic section")
endif()
set(printing "")
foreach(entry IN LISTS needed)
  if(entry MATCHES "\\[((libcups|libcairo|libfontconfig|libfreetype)[^]]*)\\]")
    list(APPEND printing "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(printing)
  list(JOIN printing ", " printing)
  message(FATAL_ERROR "${PROGRAM} is linked against ${printing}")
endif()
