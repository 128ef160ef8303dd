// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A counting allocator for the benchmarks: every operator new of the program is counted.
#include <cstdint>

namespace bench {
std::uint64_t heapAllocations();
} // namespace bench
