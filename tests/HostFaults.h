// The fault sweep's plan: the host asks HostCallFails before each call it
// makes, and the sweep's program answers from the plan a test has installed.
#pragma once

#include "Host/HostSeam.h"

#include <array>
#include <cstdint>

namespace mkskills {

// FailAt[kind] is the number (from 1) of the call of that kind that fails, 0
// for none; Calls counts the calls made of each kind.
struct THostFaults {
    std::array<std::uint64_t, HostCallKinds> FailAt{};
    std::array<std::uint64_t, HostCallKinds> Calls{};
};

// Installs Plan for the calls that follow (nullptr: none).
void SetHostFaults(THostFaults* Plan);

} // namespace mkskills
