// The one file of the targets that hold precompiled headers (cmake/KelvorPrecompiledHeaders.cmake).
