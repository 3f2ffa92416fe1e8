# Manual pages made by help2man from each executable's --help, gzipped as Debian installs them.
#
# brindle_man_page(TARGET COMPONENT "what it is"): builds man/TARGET.1.gz and installs it in
# share/man/man1 with COMPONENT. The executable runs through a small wrapper that keeps its --help
# text whatever stream it goes to and whatever it exits with, so a tool whose usage goes to
# standard error still gets its page. Without help2man no page is made (the package check then
# fails on its absence).
find_program(BRINDLE_HELP2MAN help2man)
if(NOT BRINDLE_HELP2MAN)
  message(STATUS "help2man not found: no manual pages (scripts/install-deps.sh installs it)")
endif()
add_custom_target(brindle_man_pages ALL)

function(brindle_man_page target component description)
  if(NOT BRINDLE_HELP2MAN)
    return()
  endif()
  set(wrapper ${CMAKE_BINARY_DIR}/man/bin/${target})
  file(GENERATE OUTPUT ${wrapper}
       CONTENT "#!/bin/sh\n\"$<TARGET_FILE:${target}>\" \"$@\" 2>&1\nexit 0\n"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(page ${CMAKE_BINARY_DIR}/man/${target}.1)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${BRINDLE_RUN_TOOL} ${BRINDLE_HELP2MAN} --no-info --section=1 --version-string=${PROJECT_VERSION}
            --name=${description} --output=${page} ${wrapper}
    COMMAND gzip -9nf ${page}
    DEPENDS ${target}
    COMMENT "Manual page of ${target}"
    VERBATIM)
  add_custom_target(brindle_man_${target} DEPENDS ${page}.gz)
  add_dependencies(brindle_man_pages brindle_man_${target})
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
endfunction()
