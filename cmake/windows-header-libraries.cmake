# The header-only libraries (CLI11, nlohmann-json) for the Windows build, taken from the host's
# Debian packages. Their own package files would put /usr/include on the include path, where
# the host's C library headers would hide MinGW's; instead a directory of the build tree holds
# links to the two header trees alone, and find_package finds these targets first.
set(VL_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${VL_HOST_HEADERS})

# name: the package; target: its imported target; tree: its folder under /usr/include
function(vl_host_header_library name target tree)
  string(TOLOWER ${name} file_name)  # as find_package looks for it
  if(NOT EXISTS /usr/include/${tree})
    message(FATAL_ERROR "/usr/include/${tree} is missing: scripts/install-deps.sh installs ${name}")
  endif()
  file(CREATE_LINK /usr/include/${tree} ${VL_HOST_HEADERS}/${tree} SYMBOLIC)
  file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/${file_name}-config.cmake
    "if(NOT TARGET ${target})\n"
    "  add_library(${target} INTERFACE IMPORTED)\n"
    "  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${VL_HOST_HEADERS})\n"
    "endif()\n")
  # Any version asked for is the one the host has.
  file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/${file_name}-config-version.cmake
    "set(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
endfunction()

vl_host_header_library(nlohmann_json nlohmann_json::nlohmann_json nlohmann)
vl_host_header_library(CLI11 CLI11::CLI11 CLI)
