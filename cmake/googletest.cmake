# GoogleTest for the unit tests, in this order: the installed package
# (libgtest-dev); else its sources in /usr/src/googletest (Debian's
# googletest package), built inside the build folder; else nothing, and
# AUTOCORRECCION_TEST_BLOCKER says what to install. The program itself never
# needs GoogleTest, so a missing one stops `make test`, not the build.
set(AUTOCORRECCION_TEST_BLOCKER "" CACHE INTERNAL "why the tests cannot be built")
set(GOOGLETEST_SOURCES /usr/src/googletest CACHE PATH "GoogleTest's sources, used when the package is not installed")

find_package(GTest QUIET)
if(GTest_FOUND)
  message(STATUS "GoogleTest: installed package")
elseif(EXISTS ${GOOGLETEST_SOURCES}/CMakeLists.txt)
  message(STATUS "GoogleTest: built from ${GOOGLETEST_SOURCES}")
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${GOOGLETEST_SOURCES} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # GoogleTest's own code is not held to this project's warnings-as-errors.
  foreach(target gtest gtest_main)
    target_compile_options(${target} PRIVATE -Wno-error)
    if(NOT TARGET GTest::${target})
      add_library(GTest::${target} ALIAS ${target})
    endif()
  endforeach()
else()
  set(AUTOCORRECCION_TEST_BLOCKER
      "make test needs GoogleTest: apt-get install libgtest-dev (or googletest, its sources)"
      CACHE INTERNAL "why the tests cannot be built")
  message(STATUS "GoogleTest: not found; the program builds, the tests do not (apt-get install libgtest-dev)")
endif()
