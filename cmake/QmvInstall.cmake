# Install rules and the exported package: a host writes
#     find_package(qelmorrinvesp CONFIG REQUIRED)
#     target_link_libraries(app PRIVATE qelmorrinvesp::qelmorrinvesp)   # or qelmorrinvesp::brantel
# The engine, the bridge, their headers and the package files are the component "library";
# the platform libraries, their headers and their targets file are the component "platform";
# the canvas widget set (qelmorrinvesp::HastelVespCanvas), the host canvas framework's
# contract it implements, their headers and their targets file are the component "canvas".
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(QMV_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/qelmorrinvesp)

# qmv_install_library(<target> [PLATFORM | TESTING | CANVAS])
# Installs the library into the package's export set (the platform's with PLATFORM, the
# headless platform's testing interface with TESTING, the canvas widget set's with CANVAS).
# A shared library finds the libraries installed beside it.
function(qmv_install_library target)
  cmake_parse_arguments(I "PLATFORM;TESTING;CANVAS" "" "" ${ARGN})
  if(I_PLATFORM)
    set(export qelmorrinvesp-platform-targets)
    set(component platform)
  elseif(I_CANVAS)
    set(export qelmorrinvesp-canvas-targets)
    set(component canvas)
  elseif(I_TESTING)
    set(export qelmorrinvesp-testing-targets)
    set(component testing)
  else()
    set(export qelmorrinvesp-targets)
    set(component library)
  endif()
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "SHARED_LIBRARY")
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
  endif()
  install(TARGETS ${target} EXPORT ${export}
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${component}
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${component}
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${component})
endfunction()

# The targets files, the package configuration and its version file.
function(qmv_install_package)
  install(EXPORT qelmorrinvesp-platform-targets NAMESPACE qelmorrinvesp:: DESTINATION ${QMV_PACKAGE_DIR}
          COMPONENT platform)
  install(EXPORT qelmorrinvesp-targets NAMESPACE qelmorrinvesp:: DESTINATION ${QMV_PACKAGE_DIR}
          COMPONENT library)
  install(EXPORT qelmorrinvesp-testing-targets NAMESPACE qelmorrinvesp:: DESTINATION ${QMV_PACKAGE_DIR}
          COMPONENT testing)
  # The widget set is built only with the bridge.
  if(TARGET HastelVespCanvas)
    install(EXPORT qelmorrinvesp-canvas-targets NAMESPACE qelmorrinvesp:: DESTINATION ${QMV_PACKAGE_DIR}
            COMPONENT canvas)
  endif()
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/qelmorrinvesp-config.cmake.in
                                ${PROJECT_BINARY_DIR}/package/qelmorrinvesp-config.cmake
                                INSTALL_DESTINATION ${QMV_PACKAGE_DIR})
  # Before 1.0 a minor version may change the interface.
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/qelmorrinvesp-config-version.cmake
                                   COMPATIBILITY SameMinorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/package/qelmorrinvesp-config.cmake
                ${PROJECT_BINARY_DIR}/package/qelmorrinvesp-config-version.cmake
          DESTINATION ${QMV_PACKAGE_DIR} COMPONENT library)
endfunction()
