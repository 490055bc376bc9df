# Man pages and shell completions of qvfm, written at build time by
# qvfm_docgen from the tool's own command-line definitions, so every new
# command and option appears in them. A cross build cannot run the
# generator and goes without them.
if(CMAKE_CROSSCOMPILING)
  message(STATUS "cross build: no man pages or shell completions")
  return()
endif()

add_executable(qvfm_docgen
  docgen/command_model.cc
  docgen/completions.cc
  docgen/docgen_main.cc
  docgen/man_page.cc
)
target_link_libraries(qvfm_docgen PRIVATE qvfm_cli)

set(QVFM_MAN_DIR ${CMAKE_CURRENT_BINARY_DIR}/man)
set(QVFM_COMPLETION_DIR ${CMAKE_CURRENT_BINARY_DIR}/completions)
# Debian installs man pages compressed; -n leaves the time out of the file.
find_program(QVFM_GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${QVFM_MAN_DIR}/stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${QVFM_MAN_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QVFM_MAN_DIR}/gz
  COMMAND qvfm_docgen man ${QVFM_MAN_DIR}
  COMMAND ${CMAKE_COMMAND} -DDIR=${QVFM_MAN_DIR} -DGZIP=${QVFM_GZIP}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/docgen/compress_man_pages.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${QVFM_MAN_DIR}/stamp
  DEPENDS qvfm_docgen ${CMAKE_CURRENT_SOURCE_DIR}/docgen/compress_man_pages.cmake
  COMMENT "Writing the man pages of qvfm")
add_custom_command(
  OUTPUT ${QVFM_COMPLETION_DIR}/qvfm ${QVFM_COMPLETION_DIR}/_qvfm
         ${QVFM_COMPLETION_DIR}/qvfm.fish
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QVFM_COMPLETION_DIR}
  COMMAND qvfm_docgen bash ${QVFM_COMPLETION_DIR}/qvfm
  COMMAND qvfm_docgen zsh ${QVFM_COMPLETION_DIR}/_qvfm
  COMMAND qvfm_docgen fish ${QVFM_COMPLETION_DIR}/qvfm.fish
  DEPENDS qvfm_docgen
  COMMENT "Writing the shell completions of qvfm")
add_custom_target(qvfm_docs ALL DEPENDS
  ${QVFM_MAN_DIR}/stamp ${QVFM_COMPLETION_DIR}/qvfm
  ${QVFM_COMPLETION_DIR}/_qvfm ${QVFM_COMPLETION_DIR}/qvfm.fish)

if(QVFM_INSTALL)
  install(DIRECTORY ${QVFM_MAN_DIR}/gz/
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tools)
  install(FILES ${QVFM_COMPLETION_DIR}/qvfm
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
          COMPONENT tools)
  install(FILES ${QVFM_COMPLETION_DIR}/_qvfm
          DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/site-functions
          COMPONENT tools)
  install(FILES ${QVFM_COMPLETION_DIR}/qvfm.fish
          DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d
          COMPONENT tools)
endif()
