# A fuzzer NAME of SOURCE, linked with LIBRARY: in the ordinary suite, NAME_replay replays its seeds
# and what it kept (the files after LIBRARY), with whatever compiler there is; with clang (the fuzz
# preset), the fuzzer itself is built too, for tests/rules/fuzz/run.sh to run.
function(tavirna_fuzzer name source library)
    add_executable(${name}_replay ${PROJECT_SOURCE_DIR}/tests/rules/fuzz/replay.cpp ${source})
    target_link_libraries(${name}_replay PRIVATE ${library} tavirna_build_options)
    # promise.h, how each says that a promise is broken.
    target_include_directories(${name}_replay PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    add_test(NAME ${name}_replay COMMAND ${name}_replay ${ARGN})
    set_tests_properties(${name}_replay PROPERTIES LABELS unit)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        add_executable(${name} ${source})
        target_link_libraries(${name} PRIVATE ${library} tavirna_build_options)
        target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
        target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    endif()
endfunction()
