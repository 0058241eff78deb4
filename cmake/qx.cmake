# Shared build helpers.

# The 32-bit programs run under emulation, about four times slower.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(QX_TEST_TIMEOUT 2400)
else()
  set(QX_TEST_TIMEOUT 600)
endif()

# qx_add_tests(<dir> LABEL <layer> LIBS <targets...>)
# Every <dir>/*_test.cpp becomes one test executable (one process under Wine).
# Other .cpp and .rc files of <dir> are the layer's support, compiled once (the object library
# <layer>_testparts) and linked into each of them; the pictures of <dir>/pictures are made for
# their resource scripts (see qx_pictures). A test whose file name starts with "win_" opens
# windows and gets the "window" label.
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
  set(parts)
  if(tests AND (support OR resources))
    # An object library, not an archive: every object (resources too) goes into every test.
    set(parts ${QT_LABEL}_testparts)
    add_library(${parts} OBJECT ${support} ${resources})
    target_link_libraries(${parts} PUBLIC ${QT_LIBS} qx_testsupport GTest::gtest)
    target_include_directories(${parts} PUBLIC ${dir})
    qx_pictures(${parts} ${dir}/pictures)
  endif()
  foreach(src ${tests})
    get_filename_component(name ${src} NAME_WE)
    string(REGEX REPLACE "_test$" "" name ${name})
    set(target ${QT_LABEL}_${name})
    add_executable(${target} ${src})
    target_link_libraries(${target} PRIVATE ${parts} ${QT_LIBS} qx_testsupport GTest::gtest)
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

# qx_pictures(<target> <dir>)
# Makes the pictures of <dir> at build time with tools/qxpic.py: "name.bmp.pic" or "name.ico.pic"
# (drawn as text) or "name.bmp.py" / "name.ico.py" (a script that writes the file named by its
# argument) becomes "name.bmp" / "name.ico" in a folder on <target>'s resource include path, so
# that its resource scripts name the picture by its bare file name.
find_program(QX_PYTHON3 python3 REQUIRED)
function(qx_pictures target dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.pic ${dir}/*.py)
  if(NOT sources)
    return()
  endif()
  set(tool ${CMAKE_SOURCE_DIR}/tools/qxpic.py)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_pictures)
  set(made)
  foreach(src ${sources})
    get_filename_component(file ${src} NAME)
    string(REGEX REPLACE "\\.(pic|py)$" "" picture ${file})
    if(src MATCHES "\\.pic$")
      set(cmd ${QX_PYTHON3} ${tool} ${src} ${out}/${picture})
    else()
      set(cmd ${CMAKE_COMMAND} -E env PYTHONPATH=${CMAKE_SOURCE_DIR}/tools
              ${QX_PYTHON3} ${src} ${out}/${picture})
    endif()
    add_custom_command(OUTPUT ${out}/${picture}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
      COMMAND ${cmd}
      DEPENDS ${src} ${tool}
      COMMENT "Picture ${picture}")
    list(APPEND made ${out}/${picture})
  endforeach()
  add_custom_target(${target}_pictures DEPENDS ${made})
  add_dependencies(${target} ${target}_pictures)
  target_include_directories(${target} PRIVATE ${out})
  # A changed picture compiles the resource scripts again.
  get_target_property(target_sources ${target} SOURCES)
  foreach(s ${target_sources})
    if(s MATCHES "\\.rc$")
      set_property(SOURCE ${s} APPEND PROPERTY OBJECT_DEPENDS ${made})
    endif()
  endforeach()
endfunction()
