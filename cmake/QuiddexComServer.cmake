# Server libraries of our COM (shared libraries the program loads by CLSID).

# qdx_com_server(<target>)
# Makes a shared or module library a server: links the exported entry points, which serve the
# classes its platform::com::ServerClasses() lists, and exports nothing else.
function(qdx_com_server target)
  target_link_libraries(${target} PRIVATE platform_com_server platform_com)
  target_link_options(${target} PRIVATE
    "LINKER:--version-script=${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ComServerExports.map")
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# qdx_register_com_server(<target> REGISTRY <file>)
# Runs qdx-regsvr on the built library, so that its classes are found from the build tree.
function(qdx_register_com_server target)
  cmake_parse_arguments(ARG "" "REGISTRY" "" ${ARGN})
  set(stamp ${CMAKE_BINARY_DIR}/${target}.registered)
  add_custom_command(OUTPUT ${stamp}
    COMMAND $<TARGET_FILE:qdx-regsvr> --registry ${ARG_REGISTRY} $<TARGET_FILE:${target}>
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${target} qdx-regsvr
    COMMENT "Registering ${target} in ${ARG_REGISTRY}"
    VERBATIM)
  add_custom_target(register_${target} ALL DEPENDS ${stamp})
endfunction()
