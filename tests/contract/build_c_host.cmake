# cmake -DSOURCE=examples/c_host -DBINARY=dir -DTOOLCHAIN=file -DPACKAGE=dist -P build_c_host.cmake
# Configures and builds the plain C host as a project of its own, finding
# Kestrune through the package configuration of the release tree only.
foreach(var SOURCE BINARY TOOLCHAIN PACKAGE)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "build_c_host: ${var} is not set")
    endif()
endforeach()
file(REMOVE_RECURSE ${BINARY})
execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G Ninja -DCMAKE_BUILD_TYPE=Release
            -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DKestrune_DIR=${PACKAGE}/lib/cmake/Kestrune
            -DCMAKE_C_FLAGS=-Werror
    RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
    message(FATAL_ERROR "build_c_host: configuring against ${PACKAGE} failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "build_c_host: the build failed")
endif()
