# Language level, warnings, visibility and the sanitizer and fuzzer switches of
# the whole project live here; targets only list their sources.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

option(GLYPHSMITH_WERROR "Treat compiler warnings as errors" OFF)
option(GLYPHSMITH_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(GLYPHSMITH_FUZZ "Build the libFuzzer targets (clang only) instead of the programs" OFF)
option(GLYPHSMITH_BENCH "Build the benchmarks" OFF)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast)
if(GLYPHSMITH_WERROR)
    add_compile_options(-Werror)
endif()

if(GLYPHSMITH_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

if(GLYPHSMITH_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "GLYPHSMITH_FUZZ needs clang (CXX=clang++)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined
                        -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# Start-up of glyphsmith-cli, which scripts run once per file. Linked with the
# shared C++ runtime, the dynamic loader spends most of a short run resolving
# libstdc++'s symbols; linked statically, only the C library is left. The
# maths library is not linked either (loading it costs a short run about
# 0.4 ms): imaging opens it when first needed (MathLibrary.cpp), and the
# compiler driver's default libraries, which name it, are replaced by the same
# list without it. The parts of the static C++ runtime that refer to it are
# unused and dropped by --gc-sections; a call that the program does make
# fails the link. Packed relative relocations make the remaining relocation
# pass shorter.
# Measured and not taken: -z now (binds everything up front, more work),
# -O1 and --hash-style=gnu (no change; the latter is the compiler's default
# here), -no-pie (faster still, but gives up address-space randomisation for
# a program that reads files from anywhere). Not for the editor: Qt loads the
# shared C++ runtime and the maths library anyway, and a second copy of the
# runtime in the same process buys nothing. Not for sanitizer and fuzzing
# builds, whose runtimes expect the shared one.
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" GLYPHSMITH_LINKER_PACKS_RELOCATIONS)

# Call after the target's own libraries are linked, every static one named
# directly: the runtime libraries must follow them on the link line.
function(glyphsmith_quick_start target)
    if(GLYPHSMITH_SANITIZE OR GLYPHSMITH_FUZZ)
        return()
    endif()
    target_link_options(${target} PRIVATE -nodefaultlibs -Wl,--gc-sections -Wl,--as-needed)
    target_link_libraries(${target} PRIVATE -Wl,-Bstatic -lstdc++ -lgcc -lgcc_eh -Wl,-Bdynamic -lc -lgcc -lgcc_eh)
    if(GLYPHSMITH_LINKER_PACKS_RELOCATIONS)
        target_link_options(${target} PRIVATE -Wl,-z,pack-relative-relocs)
    endif()
endfunction()
