# Native build of the pure logic: quick tests with the system's GoogleTest,
# and with KESTRUNE_FUZZ the fuzz targets (clang, libFuzzer, ASan, UBSan).
if(KESTRUNE_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "KESTRUNE_FUZZ needs clang (CC=clang CXX=clang++)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -g -O1)
    add_link_options(-fsanitize=address,undefined)
    set(KESTRUNE_TESTS OFF)
endif()

foreach(subsystem IN LISTS KESTRUNE_SUBSYSTEMS)
    add_subdirectory(${subsystem})
endforeach()

if(KESTRUNE_TESTS)
    find_package(GTest REQUIRED)
    include(GoogleTest)
    get_property(pure_tests GLOBAL PROPERTY KESTRUNE_PURE_TEST_SOURCES)
    add_executable(kestrune_pure_tests ${pure_tests})
    target_link_libraries(kestrune_pure_tests PRIVATE kestrune_pure GTest::gtest GTest::gtest_main)
    gtest_discover_tests(kestrune_pure_tests)
endif()

if(KESTRUNE_FUZZ)
    add_subdirectory(fuzz)
endif()

add_subdirectory(tools)
