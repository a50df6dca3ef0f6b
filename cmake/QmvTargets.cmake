# Build settings shared by every target of the project.

# Warnings are errors for our own code; third-party headers come in as system headers.
function(qmv_target_defaults target)
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  # GCC 12 reports std::string concatenation inlined at -O2 and above as overlapping
  # copies (a known false positive of -Wrestrict); keep release builds clean of it.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# qmv_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest program per library area; every test case is registered with CTest.
function(qmv_add_test name)
  if(NOT QMV_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  qmv_target_defaults(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                       PROPERTIES ENVIRONMENT "QMV_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# Adds every immediate sub-folder of the current folder that has a CMakeLists.txt;
# a folder named "tests" only when tests are built.
function(qmv_add_subfolders)
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT entries)
  foreach(entry IN LISTS entries)
    if(entry STREQUAL "tests" AND NOT QMV_TESTS)
      continue()
    endif()
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${entry} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${entry}/CMakeLists.txt)
      add_subdirectory(${entry})
    endif()
  endforeach()
endfunction()

# qmv_embed_text(<target> NAME <symbol> FILE <file>)
# Compiles the bytes of a text file into the target as `extern const char <symbol>[]`, ended
# by a NUL; the file is read again whenever it changes.
function(qmv_embed_text target)
  cmake_parse_arguments(E "" "NAME;FILE" "" ${ARGN})
  get_filename_component(source "${E_FILE}" ABSOLUTE)
  set(generated "${CMAKE_CURRENT_BINARY_DIR}/embedded/${E_NAME}.cpp")
  add_custom_command(OUTPUT "${generated}"
                     COMMAND ${CMAKE_COMMAND} -DSOURCE=${source} -DOUTPUT=${generated} -DNAME=${E_NAME}
                             -P ${PROJECT_SOURCE_DIR}/cmake/QmvEmbedText.cmake
                     DEPENDS "${source}" ${PROJECT_SOURCE_DIR}/cmake/QmvEmbedText.cmake
                     COMMENT "Embedding ${E_FILE} as ${E_NAME}" VERBATIM)
  target_sources(${target} PRIVATE "${generated}")
endfunction()
