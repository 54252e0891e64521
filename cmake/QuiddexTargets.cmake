# Helpers that keep every folder's CMakeLists.txt to a line or two.
# Sources are found by glob, so adding or moving a file needs no edit here.

# qdx_sources(<out> <folder> [DIALOGS|NO_DIALOGS])
# The .cpp files below a folder, less those of subfolders that hold a CMakeLists.txt of their own
# (another library or test binary) and of fuzz/ folders (built with clang apart). A floor's rooms
# are subfolders, so a file moved between rooms needs no edit here. DIALOGS keeps only the files of
# dialogs/ folders, NO_DIALOGS leaves them out: the Qt dialogs of a floor make a library of their own.
function(qdx_sources out folder)
  cmake_parse_arguments(ARG "DIALOGS;NO_DIALOGS" "" "" ${ARGN})
  file(GLOB_RECURSE found RELATIVE ${folder} CONFIGURE_DEPENDS ${folder}/*.cpp)
  file(GLOB_RECURSE lists RELATIVE ${folder} ${folder}/*/CMakeLists.txt)
  foreach(list IN LISTS lists)
    get_filename_component(sub ${list} DIRECTORY)
    list(FILTER found EXCLUDE REGEX "^${sub}/")
  endforeach()
  list(FILTER found EXCLUDE REGEX "(^|/)fuzz/")
  if(ARG_DIALOGS)
    list(FILTER found INCLUDE REGEX "(^|/)dialogs/")
  elseif(ARG_NO_DIALOGS)
    list(FILTER found EXCLUDE REGEX "(^|/)dialogs/")
  endif()
  list(TRANSFORM found PREPEND ${folder}/)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# qdx_library(<target> [DIALOGS|NO_DIALOGS] [DEPS <targets or imported libs>...] [EXCLUDE <files>...])
# One static library from the .cpp files of the calling folder and its rooms (see qdx_sources).
function(qdx_library target)
  cmake_parse_arguments(ARG "DIALOGS;NO_DIALOGS" "" "DEPS;EXCLUDE" ${ARGN})
  set(mode)
  if(ARG_DIALOGS)
    set(mode DIALOGS)
  elseif(ARG_NO_DIALOGS)
    set(mode NO_DIALOGS)
  endif()
  qdx_sources(sources ${CMAKE_CURRENT_SOURCE_DIR} ${mode})
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "/${ex}$")
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# qdx_test(<name> DEPS <targets>...)
# One GoogleTest binary from the .cpp files of the calling test folder and its rooms, registered
# with CTest.
function(qdx_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  qdx_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    QDX_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    QDX_APP_DIR="${QDX_APP_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# Adds every immediate subfolder that holds a CMakeLists.txt.
function(qdx_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
