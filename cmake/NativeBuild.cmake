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

# The contract's result-code table and the header of named codes, generated
# from the named constants.
add_executable(result_codes_doc ${PROJECT_SOURCE_DIR}/tools/result_codes_doc.cpp)
target_link_libraries(result_codes_doc PRIVATE kestrune_pure)
if(KESTRUNE_TESTS)
    add_executable(result_codes_doc_test ${PROJECT_SOURCE_DIR}/tools/result_codes_doc_test.cpp)
    target_link_libraries(result_codes_doc_test PRIVATE GTest::gtest GTest::gtest_main)
    target_compile_definitions(result_codes_doc_test PRIVATE
        KESTRUNE_RESULT_CODES_DOC="${PROJECT_SOURCE_DIR}/docs/result-codes.md"
        KESTRUNE_RESULT_CODES_HEADER="${PROJECT_SOURCE_DIR}/include/kestrune_codes.h"
        KESTRUNE_RESULT_CODES_TOOL="$<TARGET_FILE:result_codes_doc>")
    add_dependencies(result_codes_doc_test result_codes_doc)
    gtest_discover_tests(result_codes_doc_test)
endif()
