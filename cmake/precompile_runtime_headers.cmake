# cmake -P: the run-time headers precompiled for a compiler folder with the
# flags its Makefile template gives a program, so that g++ takes the .gch.
#   -DCOMPILER=<the folder's g++> [-DTEMPLATE=<mftpl.dat> -DSECTION=<[[_DEVCPP5_]]>]
#   -DSOURCE=<runtime_headers.h> -DINCLUDE=<run-time headers> -DOUTPUT=<first .gch>
#   -DLINKS=<more .gch names, the same file> [-DEXTRA=<flags after the template's>]
# Without a template the flags are EXTRA alone (a check's own flags).
set(flags "")
if(DEFINED TEMPLATE)
  # The first CXXFLAGS line behind the section's marker (read as one text:
  # the brackets of the markers would split a CMake list)
  file(READ "${TEMPLATE}" text)
  string(FIND "${text}" "${SECTION}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${TEMPLATE}: no section ${SECTION}")
  endif()
  string(SUBSTRING "${text}" ${at} -1 text)
  if(NOT text MATCHES "\nCXXFLAGS *= *([^\r\n]*)")
    message(FATAL_ERROR "${TEMPLATE}: no CXXFLAGS in ${SECTION}")
  endif()
  set(flags "${CMAKE_MATCH_1}")
  string(REPLACE "$(INCS)" "" flags "${flags}")
endif()
separate_arguments(flags UNIX_COMMAND "${flags} ${EXTRA}")
get_filename_component(folder "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
# Made beside and renamed, so that a build never meets half a file
execute_process(COMMAND "${COMPILER}" -c -x c++-header "${SOURCE}" "-I${INCLUDE}" ${flags} -o "${OUTPUT}.part"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}.part")
  message(FATAL_ERROR "precompiling ${SOURCE} failed (${status})")
endif()
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
foreach(link IN LISTS LINKS)
  file(REMOVE "${folder}/${link}")
  file(CREATE_LINK "${OUTPUT}" "${folder}/${link}")
endforeach()
