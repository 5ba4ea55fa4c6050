// The two entry points every fuzz target defines, as libFuzzer calls them; the replay main calls
// them the same way for each kept input.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
