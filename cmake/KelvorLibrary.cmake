# kelvor_add_library(<name> <sources>...): one layer of the program as a static library. Its
# headers are included as "folder/Header.h" from src/, by the library and by whoever links it.
function(kelvor_add_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()
