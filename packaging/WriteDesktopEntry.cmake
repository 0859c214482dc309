# Run while installing: writes the desktop entry with the path the program is installed at, so
# that the menu starts it even when the prefix's bin folder is not on PATH. The path is the one
# the program has after installation: CMAKE_INSTALL_PREFIX as given to `cmake --install`, never
# the DESTDIR staging folder.
#
# In: KELVOR_DESKTOP_TEMPLATE, KELVOR_DESKTOP_OUTPUT, KELVOR_BINDIR, KELVOR_APP_ID.

if(IS_ABSOLUTE "${KELVOR_BINDIR}")
    set(program "${KELVOR_BINDIR}/kelvor-ledger")
else()
    set(program "${CMAKE_INSTALL_PREFIX}/${KELVOR_BINDIR}/kelvor-ledger")
endif()
cmake_path(NORMAL_PATH program)

# Exec quoting of the desktop entry format: a path with reserved characters goes in double
# quotes, with \ " ` $ escaped inside them; then the value itself escapes "\" once more, and a
# literal "%" is written "%%" so that it is not taken for a field code.
set(exec "${program}")
if(exec MATCHES "[] \t\n\"'\\\\><~|&;$*?#()`[]")
    string(REGEX REPLACE "([\\\\\"`$])" "\\\\\\1" exec "${exec}")
    set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")

set(KELVOR_EXEC "${exec}")
configure_file("${KELVOR_DESKTOP_TEMPLATE}" "${KELVOR_DESKTOP_OUTPUT}" @ONLY)
