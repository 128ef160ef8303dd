// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace zephran {

// The directory that holds the running program, taken as the system's own bytes from the
// executable's path, so that a directory name that is not valid text is still the right
// one. Empty when the system cannot tell.
std::filesystem::path programDirectory();

} // namespace zephran
