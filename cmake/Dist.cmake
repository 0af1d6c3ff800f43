# The dist folder: everything a host needs, side by side.
set(KESTRUNE_DIST_TARGETS Kestrune Cloakra kestrune-host)
set_property(GLOBAL APPEND PROPERTY KESTRUNE_DIST_EXTRA_TARGETS)
get_property(extra_targets GLOBAL PROPERTY KESTRUNE_DIST_EXTRA_TARGETS)
list(APPEND KESTRUNE_DIST_TARGETS ${extra_targets})

set(dist_commands
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KESTRUNE_DIST_DIR}/include ${KESTRUNE_DIST_DIR}/lib
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/include/kestrune.h ${KESTRUNE_DIST_DIR}/include/
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/frame/Kestrune.def ${KESTRUNE_DIST_DIR}/lib/
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_LINKER_FILE:Kestrune> ${KESTRUNE_DIST_DIR}/lib/)
foreach(target IN LISTS KESTRUNE_DIST_TARGETS)
    list(APPEND dist_commands COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${target}> ${KESTRUNE_DIST_DIR}/)
endforeach()
get_property(extra_files GLOBAL PROPERTY KESTRUNE_DIST_EXTRA_FILES)
foreach(file IN LISTS extra_files)
    list(APPEND dist_commands COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${KESTRUNE_DIST_DIR}/)
endforeach()
add_custom_target(dist ALL ${dist_commands} DEPENDS ${KESTRUNE_DIST_TARGETS} VERBATIM)
