# cmake -DOBJCOPY=tool -DBINARY=file -DOUT_DIR=dir -DSYMBOLS_DIR=dir -P StripBinary.cmake
# Ships BINARY into OUT_DIR without its debug information, which goes into
# SYMBOLS_DIR/<name>.debug; the shipped file names that file in its
# .gnu_debuglink section (with its checksum), so a debugger given the
# symbols folder finds it. Nothing is done while both copies are newer
# than BINARY.
foreach(var OBJCOPY BINARY OUT_DIR SYMBOLS_DIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "StripBinary: ${var} is not set")
    endif()
endforeach()
get_filename_component(name "${BINARY}" NAME)
set(out "${OUT_DIR}/${name}")
set(symbols "${SYMBOLS_DIR}/${name}.debug")
if(EXISTS "${out}" AND EXISTS "${symbols}" AND "${out}" IS_NEWER_THAN "${BINARY}" AND "${symbols}" IS_NEWER_THAN "${BINARY}"
   AND NOT "${BINARY}" IS_NEWER_THAN "${out}")
    return()
endif()
file(MAKE_DIRECTORY "${OUT_DIR}" "${SYMBOLS_DIR}")
# The debug link records the symbols file's name only: it is made in its
# own folder.
execute_process(COMMAND "${OBJCOPY}" --only-keep-debug "${BINARY}" "${name}.debug"
    WORKING_DIRECTORY "${SYMBOLS_DIR}" RESULT_VARIABLE kept)
if(NOT kept EQUAL 0)
    message(FATAL_ERROR "StripBinary: ${OBJCOPY} --only-keep-debug ${BINARY} failed")
endif()
execute_process(COMMAND "${OBJCOPY}" --strip-all "--add-gnu-debuglink=${name}.debug" "${BINARY}" "${out}.part"
    WORKING_DIRECTORY "${SYMBOLS_DIR}" RESULT_VARIABLE stripped)
if(NOT stripped EQUAL 0)
    message(FATAL_ERROR "StripBinary: ${OBJCOPY} --strip-all ${BINARY} failed")
endif()
file(RENAME "${out}.part" "${out}")
