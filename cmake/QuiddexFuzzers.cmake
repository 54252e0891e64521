# qdx_fuzzer(<name> ENTRY <file> SOURCES <files or globs>... [EXCLUDE_REGEX <regex>] [PKG <modules>...]
#            [DEFINES <name=value>...] [STD <c++ standard>] TEST <test name> WORK <folder> CORPUS <seed folders>...)
# STD (c++20 unless given) is for libraries whose headers clang cannot read in C++20 with GCC's
# standard library (qpdf 11).
# A libFuzzer binary <name>_fuzzer built with clang beside the main build (libFuzzer comes with
# clang, not with GCC), and a CTest test, labelled fuzz, that runs it for 20 seconds over its seeds.
# A parser of outside input gets one of these so that a short run guards it in every test run.
function(qdx_fuzzer name)
  cmake_parse_arguments(ARG "" "ENTRY;TEST;WORK;EXCLUDE_REGEX;STD" "SOURCES;PKG;DEFINES;CORPUS" ${ARGN})
  if(NOT ARG_STD)
    set(ARG_STD c++20)
  endif()
  find_program(QDX_CLANGXX NAMES clang++ clang++-14)
  if(NOT QDX_CLANGXX)
    message(WARNING "clang++ not found: the ${name} fuzzer is not built")
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_SOURCES})
  if(ARG_EXCLUDE_REGEX)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE_REGEX}")
  endif()
  # Every header beside a source, so that editing one rebuilds the fuzzer.
  set(headers)
  foreach(source IN LISTS sources ARG_ENTRY)
    get_filename_component(folder ${source} DIRECTORY)
    file(GLOB folder_headers CONFIGURE_DEPENDS ${folder}/*.h)
    list(APPEND headers ${folder_headers})
  endforeach()
  list(REMOVE_DUPLICATES headers)
  set(flags)
  set(libraries)
  if(ARG_PKG)
    pkg_check_modules(QDX_FUZZ_${name} REQUIRED ${ARG_PKG})
    # The libraries' own headers are system headers: their warnings are not ours.
    foreach(dir IN LISTS QDX_FUZZ_${name}_INCLUDE_DIRS)
      list(APPEND flags -isystem ${dir})
    endforeach()
    set(libraries ${QDX_FUZZ_${name}_LDFLAGS})
  endif()
  foreach(definition IN LISTS ARG_DEFINES)
    list(APPEND flags -D${definition})
  endforeach()
  set(fuzzer ${CMAKE_BINARY_DIR}/tests/${name}_fuzzer)
  add_custom_command(OUTPUT ${fuzzer}
    COMMAND ${QDX_CLANGXX} -std=${ARG_STD} -g -O1 -Wall -Wextra -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=undefined -I${PROJECT_SOURCE_DIR}/src ${flags}
            ${ARG_ENTRY} ${sources} ${libraries} -o ${fuzzer}
    DEPENDS ${ARG_ENTRY} ${sources} ${headers}
    COMMENT "Building the ${name} fuzzer with clang")
  add_custom_target(${name}_fuzzer ALL DEPENDS ${fuzzer})
  add_test(NAME ${ARG_TEST}
    COMMAND ${PROJECT_SOURCE_DIR}/tests/support/run_fuzzer.sh ${fuzzer} ${CMAKE_BINARY_DIR}/tests/${ARG_WORK} 20
            ${ARG_CORPUS})
  set_tests_properties(${ARG_TEST} PROPERTIES LABELS fuzz)
endfunction()
