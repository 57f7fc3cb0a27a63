// libFuzzer's entry point for one target, chosen when the fuzzer is built.
#include "targets.h"

#ifndef WOBBLE_FUZZ_TARGET
#error "WOBBLE_FUZZ_TARGET names the target function"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return WobbleFuzz::WOBBLE_FUZZ_TARGET(data, size);
}
