# qel_add_module_resources(<target> TYPE <type> NAME <name> FILE <file>)
#
# Stands in for a resource section: the file's bytes become a byte table compiled into the
# target, registered with the core library under the target's own module handle when the
# module loads (and again, harmlessly, through Qel_RegisterModuleResources_<id>() for code that
# wants to be sure before its first lookup). Bytes are kept exactly: no NUL is added and line
# ends are not changed. Type and name are matched without regard to ASCII case.
function(qel_add_module_resources target)
  cmake_parse_arguments(R "" "TYPE;NAME;FILE" "" ${ARGN})
  if(NOT R_TYPE OR NOT R_NAME OR NOT R_FILE)
    message(FATAL_ERROR "qel_add_module_resources(${target}): TYPE, NAME and FILE are required")
  endif()
  get_filename_component(source "${R_FILE}" ABSOLUTE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
  file(READ "${source}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  if(size EQUAL 0)
    set(bytes "0")
  else()
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  endif()
  string(MAKE_C_IDENTIFIER "${target}_${R_TYPE}_${R_NAME}" id)
  set(generated "${CMAKE_CURRENT_BINARY_DIR}/module_resources/${id}.cpp")
  file(CONFIGURE OUTPUT "${generated}" CONTENT [=[
// Generated from @source@ by qel_add_module_resources; do not edit.
#include <mutex>

#include <qelcore/utility/Module.h>

namespace {
const unsigned char kBytes[] = {@bytes@};
const qelcore::utility::ModuleResource kTable[] = {{"@R_TYPE@", "@R_NAME@", kBytes, @size@}};
}  // namespace

void Qel_RegisterModuleResources_@id@() {
    static std::once_flag once;
    std::call_once(once, [] { qelcore::utility::RegisterModuleResources(qelcore::utility::OS_GetCurrentModule(), kTable, 1); });
}

namespace {
const bool kRegisteredAtLoad = (Qel_RegisterModuleResources_@id@(), true);
}  // namespace
]=] @ONLY)
  target_sources(${target} PRIVATE "${generated}")
endfunction()
