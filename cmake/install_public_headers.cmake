# Run at install time (install(CODE)): installs the public headers TWIQ_PUBLIC_HEADERS (paths
# relative to TWIQ_SOURCE_DIR) and every project header they include, directly or not, into
# TWIQ_HEADER_DESTINATION with their paths kept, so that each installed header compiles and
# no other header of the tree is installed. Walking the includes at install time keeps the set
# right when a public header starts to include another one.
cmake_policy(VERSION 3.25)
set(pending ${TWIQ_PUBLIC_HEADERS})
set(installed "")
while(pending)
  list(POP_FRONT pending header)
  if(header IN_LIST installed)
    continue()
  endif()
  if(NOT EXISTS "${TWIQ_SOURCE_DIR}/${header}")
    message(FATAL_ERROR "public header ${header} does not exist")
  endif()
  list(APPEND installed ${header})
  file(STRINGS "${TWIQ_SOURCE_DIR}/${header}" includes REGEX "^#include \"runtime/[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*$" "\\1" included "${line}")
    list(APPEND pending ${included})
  endforeach()
endwhile()
list(SORT installed)
foreach(header IN LISTS installed)
  get_filename_component(folder "${header}" DIRECTORY)
  file(INSTALL DESTINATION "${TWIQ_HEADER_DESTINATION}/${folder}" TYPE FILE
    FILES "${TWIQ_SOURCE_DIR}/${header}")
endforeach()
