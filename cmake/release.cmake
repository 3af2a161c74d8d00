# SPDX-License-Identifier: MIT
# A portable release: with STEAMHP_STATIC_RELEASE=ON every program is linked as a static
# position-independent executable, one file with no dynamic loader and no shared libraries that
# runs on any x86-64 Linux, and the target `release_tarball` packs it with CPack as
# steamhp-<version>-linux-x86_64.tar.gz beside its manual page, the README and the licence. The
# default build and the Debian packages stay dynamically linked.
#
# Included before the program's folders, so that every library the program finds is looked up
# as an archive.
option(STEAMHP_STATIC_RELEASE "Link fully static (static-pie) programs for the release tarball"
       OFF)
if(NOT STEAMHP_STATIC_RELEASE)
  return()
endif()
if(STEAMHP_SANITIZE)
  message(FATAL_ERROR "STEAMHP_STATIC_RELEASE and STEAMHP_SANITIZE do not go together")
endif()
if(NOT STEAMHP_INSTALL)
  message(FATAL_ERROR "STEAMHP_STATIC_RELEASE needs the install rules (STEAMHP_INSTALL)")
endif()

# Archives only, for the project's own libraries too, whatever BUILD_SHARED_LIBS says.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
set(BUILD_SHARED_LIBS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-static-pie>")

include(GNUInstallDirs)
# The README's links lead into docs/, which goes beside it.
install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT release)
install(DIRECTORY docs DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT release)

# A CPack configuration of its own: the program and its manual page (component "runtime"), the
# README and the licence, in one top-level folder.
string(TOLOWER "${CMAKE_SYSTEM_NAME}" steamhp_release_system)
set(steamhp_release_name
    "${PROJECT_NAME}-${PROJECT_VERSION}-${steamhp_release_system}-${CMAKE_SYSTEM_PROCESSOR}")
set(steamhp_release_config ${PROJECT_BINARY_DIR}/CPackRelease.cmake)
file(WRITE ${steamhp_release_config} "\
set(CPACK_GENERATOR TGZ)
set(CPACK_CMAKE_GENERATOR [[${CMAKE_GENERATOR}]])
set(CPACK_PACKAGE_NAME [[${PROJECT_NAME}]])
set(CPACK_PACKAGE_VERSION [[${PROJECT_VERSION}]])
set(CPACK_PACKAGE_DESCRIPTION [[${PROJECT_DESCRIPTION}]])
set(CPACK_PACKAGE_FILE_NAME [[${steamhp_release_name}]])
set(CPACK_INSTALL_CMAKE_PROJECTS
    [[${PROJECT_BINARY_DIR};${PROJECT_NAME};runtime;/;${PROJECT_BINARY_DIR};${PROJECT_NAME};release;/]])
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY [[${PROJECT_BINARY_DIR}]])
")
add_custom_target(release_tarball
                  COMMAND ${CMAKE_CPACK_COMMAND} --config ${steamhp_release_config}
                  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
                  COMMENT "Packing ${steamhp_release_name}.tar.gz")
add_dependencies(release_tarball steamhp)
