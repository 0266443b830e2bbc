# tavirna_build_options: what every target of the project is built with, linked PRIVATE by each.
# Warnings, Qt's strictness, the sanitizers of TAVIRNA_SANITIZERS and, for release builds,
# hardening as Debian hardens its packages.
add_library(tavirna_build_options INTERFACE)
target_compile_features(tavirna_build_options INTERFACE cxx_std_20)
target_compile_options(tavirna_build_options INTERFACE
    $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wpedantic>
    $<$<CXX_COMPILER_ID:MSVC>:/W4 /permissive->)
# Harmless where a target has no Qt: they only switch Qt's headers to their strict forms.
target_compile_definitions(tavirna_build_options INTERFACE
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_KEYWORDS
    QT_USE_QSTRINGBUILDER
    # The first is Qt 6.5's name for the second.
    QT_DISABLE_DEPRECATED_UP_TO=0x060200
    QT_DISABLE_DEPRECATED_BEFORE=0x060200)

if(CMAKE_COMPILE_WARNING_AS_ERROR AND CMAKE_VERSION VERSION_LESS 3.24)
    message(FATAL_ERROR "CMAKE_COMPILE_WARNING_AS_ERROR needs CMake 3.24 or newer")
endif()

# One switch for the sanitizers: a list of what -fsanitize takes, "address;undefined" say. The
# first error halts the program, so that no report scrolls past.
set(TAVIRNA_SANITIZERS "" CACHE STRING "Sanitizers to build with, as -fsanitize names them")
if(TAVIRNA_SANITIZERS)
    list(JOIN TAVIRNA_SANITIZERS "," sanitizers)
    target_compile_options(tavirna_build_options INTERFACE
        -fsanitize=${sanitizers} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    # libFuzzer's instrumentation is a compile option only; the fuzzer links its own runtime.
    list(REMOVE_ITEM TAVIRNA_SANITIZERS fuzzer-no-link)
    list(JOIN TAVIRNA_SANITIZERS "," sanitizers)
    target_link_options(tavirna_build_options INTERFACE -fsanitize=${sanitizers})
endif()

# Release builds are hardened as Debian builds its packages: position-independent executables,
# the stack protector, fortified libc calls, full RELRO and immediate binding. The flags come from
# dpkg-buildflags where there is one for this target, so that they follow Debian's; elsewhere,
# the same by hand, for ELF linkers only.
# WebAssembly keeps its call stack out of the program's memory and has no loader to randomise
# addresses; Emscripten's libc has neither the stack protector's guard nor fortified calls.
if(EMSCRIPTEN)
    return()
endif()
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(release $<CONFIG:Release>)
set(gnu_release $<AND:${release},$<CXX_COMPILER_ID:GNU,Clang>>)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(DPKG_BUILDFLAGS AND NOT CMAKE_CROSSCOMPILING AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                    ${DPKG_BUILDFLAGS} --get ${kind}
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(flags_${kind} UNIX_COMMAND "${flags}")
    endforeach()
    # The build type keeps its own optimisation and debug information.
    list(FILTER flags_CXXFLAGS EXCLUDE REGEX "^-(O.*|g)$")
    target_compile_options(tavirna_build_options INTERFACE
        "$<${release}:${flags_CPPFLAGS};${flags_CXXFLAGS}>")
    target_link_options(tavirna_build_options INTERFACE "$<${release}:${flags_LDFLAGS}>")
else()
    target_compile_options(tavirna_build_options INTERFACE
        "$<${gnu_release}:-fstack-protector-strong;-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
    if(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
        target_link_options(tavirna_build_options INTERFACE
            "$<${gnu_release}:LINKER:-z,relro;LINKER:-z,now>")
    endif()
endif()
