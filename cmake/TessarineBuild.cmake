# Shared build rules: warnings, sanitizer build types and the helpers that
include(GoogleTest)
# every subsystem folder uses to declare its library and its tests.

set(TESS_WARNINGS
    -Wall -Wextra -Wpedantic
    -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
    -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-align
    -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
    # Designated initializers leave the other members at their defaults on purpose.
    -Wno-missing-field-initializers)

# GCC 12 at -O3 reports -Wrestrict (GCC bug 105329) and -Wmaybe-uninitialized
# inside libstdc++'s std::string code that it inlined into ours, for plain
# string assignments and concatenations (not at -O2); both are false alarms
# that newer GCC no longer gives. The sanitizer builds look for the real thing.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND TESS_WARNINGS $<$<CONFIG:Release>:-Wno-restrict>
         $<$<CONFIG:Release>:-Wno-maybe-uninitialized>)
endif()

# Warnings stop our own builds (the scripts and CI switch this on), but never
# someone who builds the source with another compiler or optimisation level,
# where new diagnostics (often false positives) appear that we have not seen.
if(TESS_WERROR)
    list(APPEND TESS_WARNINGS -Werror)
endif()

# Build types for the sanitizer runs. A finding must fail the run, so nothing
# recovers.
set(CMAKE_CXX_FLAGS_ASAN
    "-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=all"
    CACHE STRING "" FORCE)
set(CMAKE_EXE_LINKER_FLAGS_ASAN "-fsanitize=address,undefined" CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS_TSAN "-O1 -g -fno-omit-frame-pointer -fsanitize=thread"
    CACHE STRING "" FORCE)
set(CMAKE_EXE_LINKER_FLAGS_TSAN "-fsanitize=thread" CACHE STRING "" FORCE)

# A fuzzing build instruments every library, not only the fuzzers' own
# sources, so that coverage guides the search through the code under test.
# UndefinedBehaviorSanitizer findings abort, so that the fuzzer counts them
# as crashes.
if(TESS_BUILD_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "" FORCE)
endif()

function(tess_add_subsystem dir)
    if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
        add_subdirectory(${CMAKE_SOURCE_DIR}/${dir} ${CMAKE_BINARY_DIR}/${dir})
    endif()
endfunction()

function(tess_set_warnings target)
    target_compile_options(${target} PRIVATE ${TESS_WARNINGS})
endfunction()

# tess_add_library(<layer> [INTERFACE] SOURCES ... DEPS <layers> LIBS <external targets>)
# Creates target tess_<layer>, whose headers are included as "<layer>/Header.h".
function(tess_add_library layer)
    cmake_parse_arguments(ARG "INTERFACE" "" "SOURCES;DEPS;LIBS" ${ARGN})
    list(FIND TESS_LAYERS ${layer} own_index)
    if(own_index EQUAL -1)
        message(FATAL_ERROR "${layer} is not a layer of TESS_LAYERS")
    endif()
    foreach(dep IN LISTS ARG_DEPS)
        list(FIND TESS_LAYERS ${dep} dep_index)
        if(dep_index EQUAL -1 OR NOT dep_index LESS own_index)
            message(FATAL_ERROR "${layer} may not depend on ${dep}: it is not an earlier layer")
        endif()
    endforeach()
    list(TRANSFORM ARG_DEPS PREPEND tess_ OUTPUT_VARIABLE dep_targets)
    if(ARG_INTERFACE)
        add_library(tess_${layer} INTERFACE)
        target_include_directories(tess_${layer} INTERFACE ${CMAKE_SOURCE_DIR})
        target_link_libraries(tess_${layer} INTERFACE ${dep_targets} ${ARG_LIBS})
    else()
        add_library(tess_${layer} STATIC ${ARG_SOURCES})
        target_include_directories(tess_${layer} PUBLIC ${CMAKE_SOURCE_DIR})
        target_link_libraries(tess_${layer} PUBLIC ${dep_targets} ${ARG_LIBS})
        tess_set_warnings(tess_${layer})
    endif()
endfunction()

# tess_add_test(<name> SOURCES ... LIBS ... [LABELS ...])
# One GoogleTest executable; every test case becomes its own CTest test.
function(tess_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE
        TESS_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
    tess_set_warnings(${name})
    if(CMAKE_CROSSCOMPILING)
        # Listing the cases would start the emulator (wine) at build time for
        # every program; a cross build runs each program as one test instead.
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    else()
        gtest_discover_tests(${name} PROPERTIES LABELS "${ARG_LABELS}" DISCOVERY_TIMEOUT 60)
    endif()
    if("threads" IN_LIST ARG_LABELS)
        set_property(GLOBAL APPEND PROPERTY TESS_THREAD_TEST_TARGETS ${name})
    endif()
endfunction()

# The target `threads_tests` builds just the test programs labelled
# "threads", so a ThreadSanitizer build need not compile everything else.
function(tess_add_thread_tests_target)
    get_property(targets GLOBAL PROPERTY TESS_THREAD_TEST_TARGETS)
    add_custom_target(threads_tests)
    if(targets)
        add_dependencies(threads_tests ${targets})
    endif()
endfunction()

# tess_add_fuzzer(<name> SOURCES ... LIBS ... CORPUS <folder>)
# The source defines LLVMFuzzerTestOneInput. Every build gets <name>_replay,
# which runs the kept inputs in <folder> as a test; with TESS_BUILD_FUZZ and
# clang, <name> is also built as a real libFuzzer binary for longer runs.
function(tess_add_fuzzer name)
    cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
    add_executable(${name}_replay ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/FuzzReplayMain.cpp)
    target_link_libraries(${name}_replay PRIVATE ${ARG_LIBS})
    tess_set_warnings(${name}_replay)
    add_test(NAME fuzz_replay.${name} COMMAND ${name}_replay ${ARG_CORPUS})
    set_tests_properties(fuzz_replay.${name} PROPERTIES LABELS fuzz)
    if(TESS_BUILD_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        add_executable(${name} ${ARG_SOURCES})
        target_link_libraries(${name} PRIVATE ${ARG_LIBS})
        target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
        set_property(GLOBAL APPEND PROPERTY TESS_FUZZERS "${name}=${ARG_CORPUS}")
    endif()
endfunction()

# The target `fuzzers` builds every libFuzzer binary, and fuzzers.txt in the
# build folder lists them with their kept corpus, one "name=folder" a line,
# for scripts/fuzz.sh.
function(tess_add_fuzzers_target)
    get_property(entries GLOBAL PROPERTY TESS_FUZZERS)
    add_custom_target(fuzzers)
    set(lines "")
    foreach(entry IN LISTS entries)
        string(REPLACE "=" ";" parts "${entry}")
        list(GET parts 0 name)
        add_dependencies(fuzzers ${name})
        string(APPEND lines "${entry}\n")
    endforeach()
    file(WRITE ${CMAKE_BINARY_DIR}/fuzzers.txt "${lines}")
endfunction()
