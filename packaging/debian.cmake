# The Debian packages: `zara10` with everything installed by default, and
# `zara10-window` with what is installed as COMPONENT window (the window
# frontend), once there is such a thing; each with a -dbgsym package of its
# debug symbols. The binaries in the packages are stripped.
#
# cpack's own -dbgsym packages (CPACK_DEBIAN_DEBUGINFO_PACKAGE) list build
# paths in their md5sums and carry no copyright file, so the debug
# symbols are split here and packed as components of their own.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zara10)
set(CPACK_PACKAGE_CONTACT "${ZARA10_MAINTAINER}")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Folders as Debian has them, whatever the umask of the one who packs.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# cpack writes the archives with SOURCE_DATE_EPOCH as every file's time;
# a plain `cpack` gets the date this build was configured with.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/cpack_options.cmake.in
               ${CMAKE_CURRENT_BINARY_DIR}/cpack_options.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/cpack_options.cmake)

set(main_description
    "reader of an MS-DOS era Hungarian role-playing fan magazine
The reader program of one issue of a Hungarian fan magazine about
role-playing games, first distributed on disk for MS-DOS, rebuilt for
today's Linux: nested menus, scrambled articles in a scrolling viewer that
prints, shows each article's picture and keeps ten bookmarks across runs,
256-colour PCX pictures that fade in and out, and an editor of the colours
of the whole text screen, with keyboard and mouse.

It runs the program on a small emulated PC and shows it in a terminal
(ncurses; pictures as sixel, kitty graphics or Unicode mosaic through
chafa), in a window (package zara10-window), or headless for scripts.

A complete sample issue is included, together with zara10-tool, which packs
and unpacks articles, converts pictures between PCX and PNG, checks an
issue and exports it as static HTML.")
# One component makes one package of everything; with more, each is named.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${main_description}")
set(CPACK_DEBIAN_ZARA10_DESCRIPTION "${main_description}")
set(CPACK_DEBIAN_ZARA10_PACKAGE_NAME zara10)

# PACKAGE-dbgsym: the debug symbols of COMPONENT's TARGETS.
function(zara10_debug_package component package)
  # Not COMPONENT-dbgsym: that is where cpack stages its own dbgsym files.
  set(debug_component ${component}-debug)
  set(debug_outputs)
  foreach(target IN LISTS ARGN)
    set(out ${CMAKE_BINARY_DIR}/debug/${target})
    add_custom_command(
      OUTPUT ${out}.done
      COMMAND ${CMAKE_COMMAND} -DBINARY=$<TARGET_FILE:${target}> -DOUT=${out}
              -DOBJCOPY=${CMAKE_OBJCOPY} -DREADELF=${CMAKE_READELF}
              -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/split_debug.cmake
      COMMAND ${CMAKE_COMMAND} -E touch ${out}.done
      DEPENDS ${target} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/split_debug.cmake
      COMMENT "Splitting the debug symbols of ${target}"
      VERBATIM)
    list(APPEND debug_outputs ${out}.done)
    install(DIRECTORY ${out}/ DESTINATION lib/debug COMPONENT ${debug_component} EXCLUDE_FROM_ALL
            FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endforeach()
  add_custom_target(${debug_component} ALL DEPENDS ${debug_outputs})
  zara10_package_docs(${debug_component} ${package}-dbgsym)
  string(TOUPPER ${debug_component} name)
  set(CPACK_DEBIAN_${name}_PACKAGE_NAME ${package}-dbgsym PARENT_SCOPE)
  set(CPACK_DEBIAN_${name}_PACKAGE_SECTION debug PARENT_SCOPE)
  set(CPACK_DEBIAN_${name}_PACKAGE_DEPENDS "${package} (= ${PROJECT_VERSION})" PARENT_SCOPE)
  set(CPACK_DEBIAN_${name}_DESCRIPTION "debug symbols for ${package}
The debug information of the programs of ${package}, looked up by their
build ids, for debuggers and crash reports." PARENT_SCOPE)
endfunction()
# Only a build with debug information (RelWithDebInfo, Debug) has symbols
# to ship: a Release build makes no -dbgsym packages at all.
set(ZARA10_DEBUG_PACKAGES OFF)
if(CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Debug)$")
  set(ZARA10_DEBUG_PACKAGES ON)
endif()
set(ZARA10_DEBUG_PACKAGES ${ZARA10_DEBUG_PACKAGES} PARENT_SCOPE)
set(main_programs zara10 zara10-tool)
if(TARGET zara10_terminal_module)
  list(APPEND main_programs zara10_terminal_module)  # the terminal frontend's module
endif()
if(ZARA10_DEBUG_PACKAGES)
  zara10_debug_package(zara10 zara10 ${main_programs})
endif()

get_cmake_property(installed_components COMPONENTS)
if(window IN_LIST installed_components)
  zara10_package_docs(window zara10-window)
  if(TARGET zara10_window_module AND ZARA10_DEBUG_PACKAGES)
    zara10_debug_package(window zara10-window zara10_window_module)
  endif()
  set(CPACK_DEBIAN_ZARA10_PACKAGE_RECOMMENDS zara10-window)
  set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME zara10-window)
  set(CPACK_DEBIAN_WINDOW_PACKAGE_SECTION x11)
  set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "zara10 (= ${PROJECT_VERSION})")
  set(CPACK_DEBIAN_WINDOW_DESCRIPTION
      "window frontend of the zara10 magazine reader
Shows the zara10 reader in a window (SDL2): the text screen drawn with a
VGA font, the pictures scaled up with their palette fades, the mouse, and
the bell as sound. The reader loads it only when a window is wanted, so
terminal and headless runs need no graphics or audio libraries.")
endif()

include(CPack)
