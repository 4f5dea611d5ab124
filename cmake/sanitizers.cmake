# SNIPER_SANITIZE: the whole build under AddressSanitizer and UndefinedBehaviorSanitizer; the
# first report stops the program. Null passed to memcpy with a length of 0 stays recoverable so
# that the one known case in the PNG decoder can be suppressed at run time
# (tests/sanitize/ubsan.supp); UBSAN_OPTIONS=halt_on_error=1 keeps every other such report fatal.
#
# SNIPER_FUZZ (clang only): the libraries carry sanitizer and fuzzer coverage instrumentation and
# tests/fuzz builds the libFuzzer harnesses.
option(SNIPER_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(SNIPER_FUZZ "Build the libFuzzer harnesses (clang)" OFF)

set(SNIPER_SANITIZER_FLAGS
    -fsanitize=address,undefined -fno-sanitize-recover=all -fsanitize-recover=nonnull-attribute
    -fno-omit-frame-pointer)

if(SNIPER_SANITIZE)
    add_compile_options(${SNIPER_SANITIZER_FLAGS})
    add_link_options(${SNIPER_SANITIZER_FLAGS})
    # The instrumentation hides initialisations from g++'s flow analysis (false alarms in
    # libstdc++'s regex); the ci build keeps the warning.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        add_compile_options(-Wno-maybe-uninitialized)
    endif()
    add_library(sniper_keep_libraries_loaded OBJECT ${PROJECT_SOURCE_DIR}/tests/sanitize/keep_libraries_loaded.cpp)
    link_libraries($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:sniper_keep_libraries_loaded>)
endif()

if(SNIPER_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "SNIPER_FUZZ needs clang (CXX=clang++)")
    endif()
    # clang 14 cannot emit coroutines that carry both the coverage tables and the function-type
    # check ("Cannot represent a difference across sections"); that one check is left out here.
    add_compile_options(-fsanitize=fuzzer-no-link ${SNIPER_SANITIZER_FLAGS} -fno-sanitize=function)
    add_link_options(${SNIPER_SANITIZER_FLAGS} -fno-sanitize=function)
endif()
