# Helpers shared by the subsystems' CMake files.

# The pure logic of every subsystem goes into one static library that builds
# both for Windows and natively.
add_library(kestrune_pure STATIC)
target_include_directories(kestrune_pure PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)

# kestrune_pure_sources(file...): pure logic, no Win32 call in it.
function(kestrune_pure_sources)
    list(TRANSFORM ARGN PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    target_sources(kestrune_pure PRIVATE ${ARGN})
endfunction()

# kestrune_win32_sources(file...): the library's Win32 code (Kestrune.dll).
function(kestrune_win32_sources)
    if(NOT KESTRUNE_NATIVE)
        list(TRANSFORM ARGN PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
        target_sources(kestrune_core PRIVATE ${ARGN})
    endif()
endfunction()

# Pure-logic tests build into one program that runs natively and under Wine.
# kestrune_pure_tests(file...)
function(kestrune_pure_tests)
    list(TRANSFORM ARGN PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    set_property(GLOBAL APPEND PROPERTY KESTRUNE_PURE_TEST_SOURCES ${ARGN})
endfunction()

# kestrune_wine_test(NAME name SOURCES file... [LIBS lib...])
# A GoogleTest program linked with the library's code, run under Wine, each
# test in a process of its own.
function(kestrune_wine_test)
    if(KESTRUNE_NATIVE OR NOT KESTRUNE_TESTS)
        return()
    endif()
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE kt_test_support kestrune_core ${T_LIBS})
    kestrune_discover_tests(${T_NAME})
endfunction()

# Host scenarios: code run by kt_host.exe, the test host that uses the
# library exactly as a product host does (through the import library).
# kestrune_host_scenarios(file...)
function(kestrune_host_scenarios)
    list(TRANSFORM ARGN PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    set_property(GLOBAL APPEND PROPERTY KESTRUNE_HOST_SCENARIO_SOURCES ${ARGN})
endfunction()

if(NOT KESTRUNE_NATIVE)
    include(GoogleTest)
endif()

# Each test of the program runs as its own process under Wine, so process-wide
# state starts fresh for every test.
function(kestrune_discover_tests target)
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 120
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
        PROPERTIES TIMEOUT 600)
endfunction()
