# Helpers every test program may use (tests/support, included as "support/File.h"), and where the tests find
# the source tree and the conformance files, whatever folder they run in.
add_library(rzk_test_support INTERFACE)
target_include_directories(rzk_test_support INTERFACE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(rzk_test_support INTERFACE RZK_TESTDATA_DIR="${RZK_TESTDATA_DIR}"
                                                      RZK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# rzk_discover_under_locales(TARGET ENVIRONMENT...): the cases of a test program once more under each of
# RZK_TEST_LOCALES, named "<locale>/<case>", with the same environment otherwise. The program reads the
# desktop's decimal separator, and Qt sets the C library's locale from it: a reader that trusts the C library
# fails there and nowhere else.
function(rzk_discover_under_locales target)
  foreach(locale IN LISTS RZK_TEST_LOCALES)
    gtest_discover_tests(${target} TEST_PREFIX "${locale}/" DISCOVERY_TIMEOUT 60
                         PROPERTIES TIMEOUT 900 ENVIRONMENT "${ARGN};LC_ALL=${locale}")
  endforeach()
endfunction()

# rzk_add_test(NAME sources... LIBS libs... [LOCALES]): one GoogleTest program, its cases registered with
# CTest; with LOCALES also under each of RZK_TEST_LOCALES.
function(rzk_add_test name)
  cmake_parse_arguments(ARG "LOCALES" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} rzk_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  # The code under test is built as it ships; the tests' own files need no more than -O1, which halves what
  # GoogleTest's expanded assertions cost the compiler.
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1>)
  # The messages' language follows the locale, and the tests read Russian messages: whatever locale the machine
  # has, they run under C.UTF-8 (a test that wants another sets LC_ALL itself).
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 900 ENVIRONMENT LC_ALL=C.UTF-8)
  if(ARG_LOCALES)
    rzk_discover_under_locales(${name})
  endif()
endfunction()

# rzk_layer_include_dir(LAYER VAR): a folder of the build that holds LAYER alone (a link to src/LAYER), for
# "layer/File.h" includes. A target sees its own layer's folder and those of the layers it links, so an
# include of a layer above it does not compile: the build holds the house rules, not only a test.
function(rzk_layer_include_dir layer out)
  set(dir ${CMAKE_BINARY_DIR}/layer-include/${layer})
  if(NOT EXISTS ${dir}/${layer})
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${layer} ${dir}/${layer} SYMBOLIC)
  endif()
  set(${out} ${dir} PARENT_SCOPE)
endfunction()

# rzk_add_layer(NAME SOURCES ... LIBS ...): one library per layer (rzk_LAYER); headers are included as
# "layer/File.h", and LIBS are the layers below it that it uses.
function(rzk_add_layer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  string(REGEX REPLACE "^rzk_" "" layer ${name})
  rzk_layer_include_dir(${layer} include_dir)
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    # A name that hides another is a slip waiting to happen in code that moves a machine.
    target_compile_options(${name} PRIVATE -Wshadow)
    target_include_directories(${name} PUBLIC ${include_dir})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${include_dir})
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  endif()
endfunction()
