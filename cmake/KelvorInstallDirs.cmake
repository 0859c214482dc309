# Where the installed program's files go, below the install prefix (GNUInstallDirs names).
#
# The program finds everything it needs at run time relative to its own executable: its
# pictures are built into it, helper programs (the updater) are installed out of PATH in
# KELVOR_HELPER_INSTALL_DIR, which the program reaches through KELVOR_HELPER_DIR_FROM_PROGRAM,
# and its data (the manual) in KELVOR_DATA_INSTALL_DIR, reached through
# KELVOR_DATA_DIR_FROM_PROGRAM.
# Nothing refers to the source or build folder, so an installed copy works wherever the prefix is.

include(GNUInstallDirs)

set(KELVOR_APP_ID io.kelvor.Ledger)
set(KELVOR_HELPER_INSTALL_DIR ${CMAKE_INSTALL_LIBEXECDIR}/kelvor-ledger)
# Relative to the folder of the program's executable, the same for every prefix.
file(RELATIVE_PATH KELVOR_HELPER_DIR_FROM_PROGRAM
    ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBEXECDIR}/kelvor-ledger)
set(KELVOR_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/kelvor-ledger)
file(RELATIVE_PATH KELVOR_DATA_DIR_FROM_PROGRAM
    ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/kelvor-ledger)
# The build folder keeps a copy of the data where the program built into it finds them.
set(KELVOR_DATA_BUILD_DIR ${CMAKE_BINARY_DIR}/share/kelvor-ledger)

# kelvor_add_helper_program(<target>): a helper executable that the program starts. It is built
# beside the program in the build folder and installed into the helper folder, where
# ProgramFiles::helperProgram finds both.
function(kelvor_add_helper_program target)
    set_target_properties(${target} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
        INSTALL_RPATH "")
    install(TARGETS ${target} RUNTIME DESTINATION ${KELVOR_HELPER_INSTALL_DIR})
endfunction()
