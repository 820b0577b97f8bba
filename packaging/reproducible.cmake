# Two builds of one commit give the same bytes, wherever and whenever they
# run: no build paths in the objects, and every date is the commit's.

# The compiler records paths in the debug information and in __FILE__
# (assertions); they are written relative to the trees instead. The build
# tree's map comes last because it may lie inside the source tree, and the
# last matching map is the one used.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=.)

# SOURCE_DATE_EPOCH, when set, is the date; otherwise the last commit's, or
# in a tree without git the date of this project's CMakeLists.txt. The
# manual pages, the changelog and the package archive all carry it.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ZARA10_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  execute_process(
    COMMAND git log -1 --format=%ct
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE ZARA10_SOURCE_DATE_EPOCH
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE git_failed
    ERROR_QUIET)
  if(git_failed OR NOT ZARA10_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    file(TIMESTAMP ${CMAKE_SOURCE_DIR}/CMakeLists.txt ZARA10_SOURCE_DATE_EPOCH "%s" UTC)
  endif()
endif()
if(NOT ZARA10_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  # The value itself is not echoed: it may hold a terminal's escapes.
  message(FATAL_ERROR "SOURCE_DATE_EPOCH must be seconds since 1970, digits only")
endif()
# string(TIMESTAMP) reads it from the environment.
set(ENV{SOURCE_DATE_EPOCH} ${ZARA10_SOURCE_DATE_EPOCH})
string(TIMESTAMP ZARA10_MONTH "%B %Y" UTC)
string(TIMESTAMP ZARA10_RFC2822_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)

# SOURCE.gz beside SOURCE, without a name or a time in the gzip header, as
# Debian installs documentation.
function(zara10_gzip source)
  add_custom_command(
    OUTPUT ${source}.gz
    COMMAND gzip -9nkf ${source}
    DEPENDS ${source}
    COMMENT "Compressing ${source}"
    VERBATIM)
endfunction()
