# Every object of the build under AddressSanitizer (with its leak checker)
# and UndefinedBehaviorSanitizer.  Any finding ends the process with a
# failure, so a test that triggers one fails.  Where the compiler has
# libFuzzer, all code also carries its coverage counters, so the fuzz
# targets (tests/fuzz) are guided through the editor's own code.
include(CheckCXXSourceCompiles)

set(TESSERA_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer -O1 -g1)
add_compile_options(${TESSERA_SANITIZER_FLAGS})
add_link_options(-fsanitize=address,undefined)

set(CMAKE_REQUIRED_FLAGS "-fsanitize=fuzzer")
check_cxx_source_compiles([[
  #include <cstddef>
  #include <cstdint>
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
]] TESSERA_HAVE_LIBFUZZER)
unset(CMAKE_REQUIRED_FLAGS)
if(TESSERA_HAVE_LIBFUZZER)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# What the sanitizers are told at run time; the suppressions name faults of
# libraries outside this project only.
set(TESSERA_SANITIZER_ENVIRONMENT
  "ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/sanitize/lsan.supp:print_suppressions=0")
