# Line editing at a terminal: libedit where pkg-config finds it, else none;
# one of platform/terminal_editor_*.cpp is built into the program. The
# program loads libedit only when a terminal asks for an editor, so it does
# not link it: the headers give the types, and the library's shared-object
# name is what the program opens. LINE_EDITING=OFF builds without it.
option(LINE_EDITING "Line editing and history at a terminal, with libedit" ON)

set(libedit_soname "")
set(line_editing_reason "LINE_EDITING=OFF")
if(LINE_EDITING)
  set(line_editing_reason "libedit not found: apt-get install libedit-dev pkg-config")
  find_package(PkgConfig QUIET)
  if(PKG_CONFIG_FOUND)
    pkg_check_modules(LIBEDIT QUIET libedit)
  endif()
  if(LIBEDIT_FOUND AND LIBEDIT_LINK_LIBRARIES AND CMAKE_OBJDUMP)
    list(GET LIBEDIT_LINK_LIBRARIES 0 libedit_file)
    execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${libedit_file} OUTPUT_VARIABLE libedit_headers ERROR_QUIET)
    if(libedit_headers MATCHES "SONAME +([^ \n]+)")
      set(libedit_soname ${CMAKE_MATCH_1})
    else()
      set(line_editing_reason "the shared-object name of ${libedit_file} could not be read")
    endif()
  endif()
endif()

if(libedit_soname)
  message(STATUS "Line editing: libedit (${libedit_soname}, loaded at a terminal)")
  target_sources(autocorreccion PRIVATE platform/terminal_editor_libedit.cpp platform/terminal_signals.cpp)
  target_include_directories(autocorreccion PRIVATE ${LIBEDIT_INCLUDE_DIRS})
  # Code that waits for keys is compiled for size: a plain run on pipes
  # maps it in with the rest of the program.
  set_source_files_properties(platform/terminal_editor_libedit.cpp PROPERTIES
    COMPILE_DEFINITIONS "AUTOCORRECCION_LIBEDIT=\"${libedit_soname}\""
    COMPILE_OPTIONS -Os)
  target_link_libraries(autocorreccion PRIVATE ${CMAKE_DL_LIBS})
  # The package cannot learn this dependency from the program's links: it
  # recommends the Debian package that holds the library.
  find_program(DPKG_QUERY dpkg-query)
  if(DPKG_QUERY)
    get_filename_component(libedit_real ${libedit_file} DIRECTORY)
    execute_process(COMMAND ${DPKG_QUERY} -S ${libedit_real}/${libedit_soname}
      OUTPUT_VARIABLE libedit_owner ERROR_QUIET)
    if(libedit_owner MATCHES "^([^:, ]+)")
      set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ${CMAKE_MATCH_1})
    endif()
  endif()
  set(LINE_EDITING_BUILT ON)
else()
  message(STATUS "Line editing: none (${line_editing_reason})")
  target_sources(autocorreccion PRIVATE platform/terminal_editor_none.cpp)
  set(LINE_EDITING_BUILT OFF)
endif()
