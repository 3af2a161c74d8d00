# What `cmake --install` puts in place: the program and its manual page (component "runtime"), and
# the valio library for other projects, with a CMake package and a pkg-config file (component
# "development"). CPack makes a Debian package of each.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Installed, the console library goes by a name that says whose it is.
set_target_properties(console PROPERTIES OUTPUT_NAME valio_console EXPORT_NAME console)
set_target_properties(valio PROPERTIES EXPORT_NAME valio)
target_compile_features(valio PUBLIC cxx_std_17)

install(TARGETS steamhp RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
install(FILES man/steamhp.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT runtime)

install(TARGETS valio console EXPORT valioTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY valio/include/ console/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        COMPONENT development)

set(valio_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/valio)
install(EXPORT valioTargets NAMESPACE valio:: DESTINATION ${valio_package_dir}
        COMPONENT development)
configure_package_config_file(cmake/valioConfig.cmake.in ${PROJECT_BINARY_DIR}/valioConfig.cmake
                              INSTALL_DESTINATION ${valio_package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/valioConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/valioConfig.cmake ${PROJECT_BINARY_DIR}/valioConfigVersion.cmake
        DESTINATION ${valio_package_dir} COMPONENT development)

# valio.pc names the prefix it is installed under, which `cmake --install --prefix` and CPack
# choose only at install time; so it is written then.
function(pkg_config_path var dir)
  if(IS_ABSOLUTE "${dir}")
    set(${var} "${dir}" PARENT_SCOPE)
  else()
    set(${var} "\${prefix}/${dir}" PARENT_SCOPE)
  endif()
endfunction()
pkg_config_path(valio_pc_libdir ${CMAKE_INSTALL_LIBDIR})
pkg_config_path(valio_pc_includedir ${CMAKE_INSTALL_INCLUDEDIR})
install(CODE "
  set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
  set(libdir [[${valio_pc_libdir}]])
  set(includedir [[${valio_pc_includedir}]])
  set(version \"${PROJECT_VERSION}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/cmake/valio.pc.in\" \"${PROJECT_BINARY_DIR}/valio.pc\" @ONLY)
" COMPONENT development)
install(FILES ${PROJECT_BINARY_DIR}/valio.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT development)

set(STEAMHP_MAINTAINER "steamhp maintainers <steamhp@example.org>"
    CACHE STRING "Maintainer named in the Debian packages")
set(CPACK_GENERATOR DEB)
# Each package's summary is the first line of its component's description.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_PACKAGE_NAME steamhp)
set(CPACK_PACKAGE_VENDOR steamhp)
set(CPACK_PACKAGE_CONTACT "${STEAMHP_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${STEAMHP_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME steamhp)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION science)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "indicated horsepower of a reciprocating steam engine
steamhp asks on the console for the steam pressure, stroke, strokes per
minute, piston diameter and rod diameter of a steam engine, each with a
default, and prints the horsepower produced at each end of the piston and
in total.")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libvalio-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "typed console values for C++17 (static library and headers)
valio prints and prompts for C++ variables on the console under printf-style
conversion specs, with digit grouping and a precision search for reals. It
comes with a CMake package, find_package(valio), and a pkg-config file.")
include(CPack)
