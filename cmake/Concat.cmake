# cmake -DOUT=file -DPARTS=a;b;c -P Concat.cmake: OUT = the parts one after another.
file(WRITE ${OUT} "")
foreach(part IN LISTS PARTS)
    if(EXISTS ${part})
        file(READ ${part} text)
        file(APPEND ${OUT} "${text}\n")
    endif()
endforeach()
