# cmake -DDIR=folder -DOUT=file -P Checksums.cmake
# OUT lists the SHA-256 of every other file below DIR in the form that
# "sha256sum -c" reads: the hash, two blanks, the path with forward slashes.
if(NOT DEFINED DIR OR NOT DEFINED OUT)
    message(FATAL_ERROR "Checksums: DIR and OUT must be set")
endif()
get_filename_component(out_name "${OUT}" NAME)
file(GLOB_RECURSE files RELATIVE "${DIR}" LIST_DIRECTORIES false "${DIR}/*")
list(REMOVE_ITEM files "${out_name}")
list(SORT files)
set(text "")
foreach(file IN LISTS files)
    file(SHA256 "${DIR}/${file}" hash)
    string(APPEND text "${hash}  ${file}\n")
endforeach()
file(WRITE "${OUT}.part" "${text}")
file(RENAME "${OUT}.part" "${OUT}")
