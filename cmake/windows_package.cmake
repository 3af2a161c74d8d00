# SPDX-License-Identifier: MIT
# What a Windows user gets, as one zip (cpack in the build folder):
# steamhp-<version>-windows-x86_64.zip with steamhp.exe, the README, the licence and the manual page as plain
# text with Windows line ends, rendered from man/steamhp.1 at build time.
find_program(STEAMHP_GROFF groff REQUIRED)
set(steamhp_manual_text ${PROJECT_BINARY_DIR}/steamhp.txt)
add_custom_command(
  OUTPUT ${steamhp_manual_text}
  COMMAND sh -c "'${STEAMHP_GROFF}' -man -Tascii -P-cbou -rLL=78n \"$0\" | sed 's/$/\\r/' >\"$1\""
          ${PROJECT_SOURCE_DIR}/man/steamhp.1 ${steamhp_manual_text}
  DEPENDS man/steamhp.1
  VERBATIM)
add_custom_target(steamhp_manual_text ALL DEPENDS ${steamhp_manual_text})

install(TARGETS steamhp RUNTIME DESTINATION . COMPONENT runtime)
install(FILES README.md LICENSE ${steamhp_manual_text} DESTINATION . COMPONENT runtime)
install(DIRECTORY docs DESTINATION . COMPONENT runtime)  # where the README's links lead

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME steamhp)
set(CPACK_PACKAGE_VENDOR steamhp)
set(CPACK_PACKAGE_FILE_NAME steamhp-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
