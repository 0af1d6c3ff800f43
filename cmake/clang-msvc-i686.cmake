# A host built the way Microsoft's tools build one, from Linux: clang for the
# MSVC ABI (i686-pc-windows-msvc) and lld-link, Microsoft's linker's
# counterpart. There is no C runtime or Windows SDK here: a host made with it
# brings its own entry point and a kernel32.lib in the short-import format
# (docs/contract.md, "Hosts without the C runtime").
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR X86)

set(CMAKE_C_COMPILER clang)
set(CMAKE_C_COMPILER_TARGET i686-pc-windows-msvc)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET i686-pc-windows-msvc)
set(CMAKE_LINKER lld-link CACHE FILEPATH "")
set(CMAKE_AR llvm-ar CACHE FILEPATH "")
set(CMAKE_RC_COMPILER llvm-rc CACHE FILEPATH "")
set(CMAKE_MT llvm-mt CACHE FILEPATH "")
# Without a C runtime no test program links; compiling one is check enough.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
