# Run while installing: writes the systemd unit with the path the service program is installed at
# (CMAKE_INSTALL_PREFIX as given to `cmake --install`, never the DESTDIR staging folder).
#
# In: KELVOR_UNIT_TEMPLATE, KELVOR_UNIT_OUTPUT, KELVOR_BINDIR.

if(IS_ABSOLUTE "${KELVOR_BINDIR}")
    set(program "${KELVOR_BINDIR}/kelvor-mobile-service")
else()
    set(program "${CMAKE_INSTALL_PREFIX}/${KELVOR_BINDIR}/kelvor-mobile-service")
endif()
cmake_path(NORMAL_PATH program)
# systemd takes a path with blanks only in quotes, and "%" starts a specifier.
string(REPLACE "%" "%%" program "${program}")
if(program MATCHES "[ \t]")
    set(program "\"${program}\"")
endif()
set(KELVOR_SERVICE_PROGRAM "${program}")
configure_file("${KELVOR_UNIT_TEMPLATE}" "${KELVOR_UNIT_OUTPUT}" @ONLY)
