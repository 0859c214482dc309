# kelvor_add_library(<name> <sources>...): one layer of the program as a static library. Its
# headers are included as "folder/Header.h" from src/, by the library and by whoever links it.
# The window libraries (kelvor_ui_*) start from the precompiled widget headers, the others from
# the core ones.
function(kelvor_add_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    if(name MATCHES "^kelvor_ui_")
        kelvor_use_precompiled_headers(${name} widget)
    else()
        kelvor_use_precompiled_headers(${name} core)
    endif()
endfunction()
