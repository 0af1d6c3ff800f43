# cmake -DOUT=file -DPARTS=a;b;c -P Concat.cmake: OUT = the parts one after another.
# A missing part stops the build: a notice the package owes must not go
# missing unseen.
file(WRITE ${OUT} "")
foreach(part IN LISTS PARTS)
    if(NOT EXISTS ${part})
        message(FATAL_ERROR "Concat: ${part} is missing")
    endif()
    file(READ ${part} text)
    file(APPEND ${OUT} "${text}\n")
endforeach()
