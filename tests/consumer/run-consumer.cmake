# cmake -DPROJECT=<dir> -DBUILD=<dir> -DEXPECTED=<dir> -DGENERATOR=<name> -DCXX=<compiler>
#       [-DBUILD_TYPE=<type>] [-DFLAGS=<compile and link flags>] [-DJOBS=<parallel build jobs>]
#       [-DPROGRAMS=<programs, ;-separated>]
#       (-DSOURCES=<library source folder> | -DINSTALL_FROM=<library build folder> -DPREFIX=<dir>)
#       -P run-consumer.cmake
# Configures and builds the outside project, through add_subdirectory of SOURCES or through
# find_package against PREFIX (first installed there afresh from INSTALL_FROM), then runs
# its programs (PROGRAMS, by default those of project/) and compares what they print with
# <EXPECTED>/<program>.expected.
cmake_minimum_required(VERSION 3.25)
if(NOT PROGRAMS)
  set(PROGRAMS app app_engine app_dialog)
endif()
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${out}")
  endif()
endfunction()

if(SOURCES)
  set(how -DQELMORRINVESP_SOURCES=${SOURCES})
else()
  file(REMOVE_RECURSE ${PREFIX})
  run("installing the library" ${CMAKE_COMMAND} --install ${INSTALL_FROM} --prefix ${PREFIX})
  set(how -DQELMORRINVESP_SOURCES= -DCMAKE_PREFIX_PATH=${PREFIX})
endif()
run("configuring the consumer" ${CMAKE_COMMAND} -S ${PROJECT} -B ${BUILD} -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX}
    -DCMAKE_BUILD_TYPE=${BUILD_TYPE} "-DCMAKE_CXX_FLAGS=${FLAGS}" ${how})
run("building the consumer" ${CMAKE_COMMAND} --build ${BUILD} --target ${PROGRAMS} --parallel ${JOBS})

foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ${BUILD}/${program} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE errors)
  file(READ ${EXPECTED}/${program}.expected expected)
  if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
    message(FATAL_ERROR "${program} exited with ${status} and printed\n${out}${errors}\ninstead of\n${expected}")
  endif()
  message(STATUS "${program}: as expected")
endforeach()
