# Test executables.
#
# One executable per test folder. A folder's CMakeLists.txt is usually one line:
#
#     var_add_test_folder(pricing_tests LIBS var_pricing var_testing)
#
# It compiles every *.cpp of the folder into `pricing_tests`, linked with the
# given libraries, GoogleTest and gmock. Optional arguments:
#     SOURCES f.cpp ...    more sources (from elsewhere, e.g. a program's file)
#     EXCLUDE x.cpp ...    files of the folder left out (e.g. a test that needs
#                          a library absent from this build)
#     QT                   the tests use Qt (widgets, QtTest): they get AUTOMOC
#                          (and the precompiled Qt headers with VAR_PCH)
# Its cases are registered with CTest one by one (Suite.Case), start in the
# number convention VAR_TEST_CONVENTION names (default or comma, see
# tests/support/Convention.h), keep their settings and runtime files in a
# scratch configuration home and runtime folder (tests/support/ScratchFolders.cpp),
# run with the offscreen Qt platform, know VAR_SCHEMA_DIR and VAR_TEST_DATA_DIR, and find
# the shared test support (tests/support: "support/ProcessState.h", the one
# reset of process state every fixture uses). The target takes further
# target_* calls as any other.
#
# var_add_test(name SOURCES a.cpp b.cpp LIBS lib1 lib2) is the same with an
# explicit list of sources.

# With VAR_PCH, the precompiled header every test shares: GoogleTest, gmock,
# the standard library and the run-time value headers. Built once per tree.
# With VAR_UNITY_TESTS (the default) a folder's sources compile in batches of
# six: names a test file keeps to itself stay distinct within its folder.
set(VAR_TEST_PCH_HEADERS
  <gtest/gtest.h>
  <gmock/gmock.h>
  <algorithm>
  <filesystem>
  <functional>
  <map>
  <memory>
  <optional>
  <string>
  <string_view>
  <vector>
  "${PROJECT_SOURCE_DIR}/src/platform/runtime/Variant.h"
  "${PROJECT_SOURCE_DIR}/src/platform/runtime/Errors.h")

# Test sources are compiled unoptimised with line tables in every
# configuration: most of a test file's compile time goes to generating its
# cases' code, while the code under test keeps its libraries' optimisation.
set(VAR_TEST_COMPILE_OPTIONS "$<$<NOT:$<CONFIG:Debug>>:-O0>" "$<$<NOT:$<CONFIG:Debug>>:-g1>")

function(_var_test_pch_target out qt)
  if(qt)
    if(NOT TARGET var_test_pch_qt)
      find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
      file(WRITE ${PROJECT_BINARY_DIR}/var_test_pch_qt.cpp "// Holds the Qt tests' precompiled header.\n")
      add_library(var_test_pch_qt STATIC ${PROJECT_BINARY_DIR}/var_test_pch_qt.cpp)
      # QtTest stays out: it reads each target's own QT_TESTCASE_BUILDDIR,
      # which would make the header unusable for every other target.
      target_link_libraries(var_test_pch_qt PUBLIC vb_runtime GTest::gtest GTest::gmock Qt6::Widgets)
      target_compile_definitions(var_test_pch_qt PRIVATE
        VAR_SCHEMA_DIR="${PROJECT_SOURCE_DIR}/schema"
        VAR_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
      target_compile_options(var_test_pch_qt PRIVATE ${VAR_TEST_COMPILE_OPTIONS})
      target_precompile_headers(var_test_pch_qt PRIVATE ${VAR_TEST_PCH_HEADERS} <QtWidgets>)
    endif()
    set(${out} var_test_pch_qt PARENT_SCOPE)
    return()
  endif()
  if(NOT TARGET var_test_pch)
    file(WRITE ${PROJECT_BINARY_DIR}/var_test_pch.cpp "// Holds the tests' precompiled header.\n")
    add_library(var_test_pch STATIC ${PROJECT_BINARY_DIR}/var_test_pch.cpp)
    target_link_libraries(var_test_pch PUBLIC vb_runtime GTest::gtest GTest::gmock)
    target_compile_definitions(var_test_pch PRIVATE
      VAR_SCHEMA_DIR="${PROJECT_SOURCE_DIR}/schema"
      VAR_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
    target_compile_options(var_test_pch PRIVATE ${VAR_TEST_COMPILE_OPTIONS})
    target_precompile_headers(var_test_pch PRIVATE ${VAR_TEST_PCH_HEADERS})
  endif()
  set(${out} var_test_pch PARENT_SCOPE)
endfunction()

function(var_add_test name)
  cmake_parse_arguments(T "QT" "" "SOURCES;LIBS" ${ARGN})
  if(NOT T_SOURCES)
    # A folder whose first test is still being written.
    message(STATUS "${name}: no test sources yet")
    return()
  endif()
  # Every test program starts in the run's number convention (VAR_TEST_CONVENTION)
  # and keeps its settings and runtime files in scratch folders of its own.
  set(_convention ${PROJECT_SOURCE_DIR}/tests/support/Convention.cpp ${PROJECT_SOURCE_DIR}/tests/support/ScratchFolders.cpp)
  set_source_files_properties(${_convention} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  add_executable(${name} ${T_SOURCES} ${_convention})
  target_link_libraries(${name} PRIVATE ${T_LIBS} vb_runtime GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    VAR_SCHEMA_DIR="${PROJECT_SOURCE_DIR}/schema"
    VAR_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  target_compile_options(${name} PRIVATE ${VAR_TEST_COMPILE_OPTIONS})
  # Shared test support: "support/ProcessState.h" (one reset of process state).
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  if(VAR_PCH)
    _var_test_pch_target(pch "${T_QT}")
    target_precompile_headers(${name} REUSE_FROM ${pch})
  endif()
  if(VAR_UNITY_TESTS)
    # The headers a folder's tests share are read once per batch.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
    # A test class derived from a fixture in an anonymous namespace is fine in
    # its own file; GCC warns once the file is included in a batch.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  if(T_QT)
    find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
    target_link_libraries(${name} PRIVATE Qt6::Widgets Qt6::Test)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
               TIMEOUT 300)
endfunction()

function(var_add_test_folder name)
  cmake_parse_arguments(T "QT" "" "SOURCES;LIBS;EXCLUDE" ${ARGN})
  file(GLOB _own CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(x ${T_EXCLUDE})
    list(REMOVE_ITEM _own ${CMAKE_CURRENT_SOURCE_DIR}/${x})
  endforeach()
  set(_qt)
  if(T_QT)
    set(_qt QT)
  endif()
  var_add_test(${name} ${_qt} SOURCES ${_own} ${T_SOURCES} LIBS ${T_LIBS})
endfunction()
