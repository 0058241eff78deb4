# Shared build helpers.

# The 32-bit programs run under emulation, about four times slower.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(QX_TEST_TIMEOUT 2400)
else()
  set(QX_TEST_TIMEOUT 600)
endif()

# qx_add_tests(<dir> LABEL <layer> LIBS <targets...>)
# Every <dir>/*_test.cpp becomes one test executable (one process under Wine).
# Other .cpp and .rc files of <dir> are linked into each of them. A test whose file name
# starts with "win_" opens windows and gets the "window" label.
function(qx_add_tests dir)
  cmake_parse_arguments(QT "" "LABEL" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  file(GLOB all CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(support ${all})
  if(tests)
    list(REMOVE_ITEM support ${tests})
  endif()
  # Resource scripts of <dir> (test dialogs, the common-controls manifest) go into each too.
  file(GLOB resources CONFIGURE_DEPENDS ${dir}/*.rc)
  foreach(src ${tests})
    get_filename_component(name ${src} NAME_WE)
    string(REGEX REPLACE "_test$" "" name ${name})
    set(target ${QT_LABEL}_${name})
    add_executable(${target} ${src} ${support} ${resources})
    target_link_libraries(${target} PRIVATE ${QT_LIBS} qx_testsupport GTest::gtest)
    target_include_directories(${target} PRIVATE ${dir})
    set(labels ${QT_LABEL})
    if(name MATCHES "^win_")
      list(APPEND labels window)
    endif()
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES LABELS "${labels}" TIMEOUT ${QX_TEST_TIMEOUT})
    if(name MATCHES "^win_")
      # Windows of two tests at once would take each other's focus.
      set_tests_properties(${target} PROPERTIES RESOURCE_LOCK display)
    endif()
  endforeach()

  # <dir>/*_test.sh run on the Linux side (for cross-checks with Debian's own tools). They get
  # QX_BUILD (the build tree), QX_BIN (its bin folder) and QX_WINERUN (runs a Windows program
  # of the tree under Wine). Their tests depend on every test executable of the tree.
  file(GLOB scripts CONFIGURE_DEPENDS ${dir}/*_test.sh)
  foreach(src ${scripts})
    get_filename_component(name ${src} NAME_WE)
    string(REGEX REPLACE "_test$" "" name ${name})
    set(target ${QT_LABEL}_${name}_sh)
    add_test(NAME ${target} COMMAND bash ${src})
    set(labels ${QT_LABEL})
    if(name MATCHES "^win_")
      list(APPEND labels window)
      set_tests_properties(${target} PROPERTIES RESOURCE_LOCK display)
    endif()
    set_tests_properties(${target} PROPERTIES LABELS "${labels}" TIMEOUT ${QX_TEST_TIMEOUT}
      ENVIRONMENT "QX_BUILD=${CMAKE_BINARY_DIR};QX_BIN=${CMAKE_BINARY_DIR}/bin;QX_WINERUN=${CMAKE_SOURCE_DIR}/tools/winerun ${CMAKE_BINARY_DIR}")
  endforeach()
endfunction()
