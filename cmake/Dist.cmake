# The dist folder: everything a host needs, side by side, and the release
# package kestrune-<version>-win32.zip made from it, with the symbols of its
# binaries in kestrune-<version>-win32-symbols.zip beside it.
#   dist/                 Kestrune.dll, Cloakra.dll, sibling programs, data (stripped),
#                         README.md, CHANGELOG.md, SHA256SUMS
#   dist/include/         kestrune.h, kestrune_codes.h
#   dist/lib/             Kestrune.def, libKestrune.dll.a (mingw), Kestrune.lib (MSVC,
#                         short-import format: members carry no code, so a /SAFESEH link takes them)
#   dist/lib/cmake/Kestrune/  package configuration for find_package(Kestrune)
#   dist/docs/            the binary contract, the result codes, Wine and Windows
#   dist/examples/c_host/ a plain C host and the toolchain file its instructions name
set(KESTRUNE_DIST_TARGETS Kestrune Cloakra kestrune-host)
get_property(extra_targets GLOBAL PROPERTY KESTRUNE_DIST_EXTRA_TARGETS)
list(APPEND KESTRUNE_DIST_TARGETS ${extra_targets})

configure_file(${PROJECT_SOURCE_DIR}/packaging/KestruneConfig.cmake.in
    ${CMAKE_BINARY_DIR}/packaging/KestruneConfig.cmake @ONLY)
include(CMakePackageConfigHelpers)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/packaging/KestruneConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)

# Notices of what the package holds from others, taken from the build
# machine's package documentation so they match what was linked.
set(notices ${CMAKE_BINARY_DIR}/packaging/THIRD-PARTY-NOTICES.txt)
set(notice_sources ${PROJECT_SOURCE_DIR}/packaging/THIRD-PARTY-NOTICES.head.txt
    /usr/share/doc/mingw-w64-i686-dev/copyright /usr/share/doc/libcli11-dev/copyright)
add_custom_command(OUTPUT ${notices}
    COMMAND ${CMAKE_COMMAND} -DOUT=${notices} "-DPARTS=${notice_sources}" -P ${PROJECT_SOURCE_DIR}/cmake/Concat.cmake
    DEPENDS ${notice_sources} ${PROJECT_SOURCE_DIR}/cmake/Concat.cmake VERBATIM)

# Made in its own folder, so that no path of the build machine ends up in
# the archive.
find_program(KESTRUNE_LIB_TOOL llvm-dlltool REQUIRED)
set(msvc_lib ${CMAKE_BINARY_DIR}/lib/Kestrune.lib)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
add_custom_command(OUTPUT ${msvc_lib}
    COMMAND ${KESTRUNE_LIB_TOOL} -m i386 -d ${PROJECT_SOURCE_DIR}/frame/Kestrune.def -D Kestrune.dll -l Kestrune.lib
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/lib
    DEPENDS ${PROJECT_SOURCE_DIR}/frame/Kestrune.def VERBATIM)

set(package_name kestrune-${PROJECT_VERSION}-win32)
set(D ${KESTRUNE_DIST_DIR})
# The shipped binaries carry no debug information; it lies in one .debug
# file per binary, named by the binary's debug link. One objcopy reads both
# the 32-bit files and Plainrun64.exe.
find_program(KESTRUNE_OBJCOPY x86_64-w64-mingw32-objcopy REQUIRED)
set(symbols_dir ${CMAKE_BINARY_DIR}/symbols/${package_name}-symbols)
set(dist_commands
    COMMAND ${CMAKE_COMMAND} -E make_directory ${D}/include ${D}/lib/cmake/Kestrune
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/include/kestrune.h
            ${PROJECT_SOURCE_DIR}/include/kestrune_codes.h ${D}/include/
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/frame/Kestrune.def ${D}/lib/
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_LINKER_FILE:Kestrune> ${D}/lib/
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${msvc_lib} ${D}/lib/
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_BINARY_DIR}/packaging/KestruneConfig.cmake
            ${CMAKE_BINARY_DIR}/packaging/KestruneConfigVersion.cmake ${D}/lib/cmake/Kestrune/
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/packaging/LICENSE.txt ${notices} ${D}/
    # What the package says of itself.
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/packaging/README.md
            ${PROJECT_SOURCE_DIR}/packaging/CHANGELOG.md ${D}/
    # For the developers of a host: the contract, a host to start from and the
    # toolchain file its instructions name.
    COMMAND ${CMAKE_COMMAND} -E make_directory ${D}/docs ${D}/examples/c_host
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/docs/contract.md
            ${PROJECT_SOURCE_DIR}/docs/result-codes.md ${PROJECT_SOURCE_DIR}/docs/platform.md ${D}/docs/
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/examples/c_host/c_host.c
            ${PROJECT_SOURCE_DIR}/examples/c_host/CMakeLists.txt ${PROJECT_SOURCE_DIR}/cmake/mingw-i686.cmake
            ${D}/examples/c_host/)
foreach(target IN LISTS KESTRUNE_DIST_TARGETS)
    list(APPEND dist_commands COMMAND ${CMAKE_COMMAND} -DOBJCOPY=${KESTRUNE_OBJCOPY} -DBINARY=$<TARGET_FILE:${target}>
        -DOUT_DIR=${D} -DSYMBOLS_DIR=${symbols_dir} -P ${PROJECT_SOURCE_DIR}/cmake/StripBinary.cmake)
endforeach()
set(extra_deps)
# The sample definitions are copied into dist/Plug-Ins by a target of their
# own; the package waits for it, or a first build could zip no Plug-Ins (or
# sum them).
if(TARGET apps_sample_definitions)
    list(APPEND extra_deps apps_sample_definitions)
endif()
# The checksums last, over everything else the package holds.
list(APPEND dist_commands
    COMMAND ${CMAKE_COMMAND} -DDIR=${D} -DOUT=${D}/SHA256SUMS -P ${PROJECT_SOURCE_DIR}/cmake/Checksums.cmake)
add_custom_target(dist ALL ${dist_commands}
    DEPENDS ${KESTRUNE_DIST_TARGETS} ${extra_deps} ${msvc_lib} ${notices} VERBATIM)

add_custom_target(release_package ALL
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/package
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/package
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${D} ${CMAKE_BINARY_DIR}/package/${package_name}
    COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/package
            ${CMAKE_COMMAND} -E tar cf ${CMAKE_BINARY_DIR}/${package_name}.zip --format=zip ${package_name}
    # The symbols of exactly these binaries, beside the package.
    COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/symbols
            ${CMAKE_COMMAND} -E tar cf ${CMAKE_BINARY_DIR}/${package_name}-symbols.zip --format=zip
            ${package_name}-symbols
    DEPENDS dist VERBATIM)
