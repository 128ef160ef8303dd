// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace zephran {

// The directory that holds the running program, taken as the system's own bytes from the
// executable's path, so that a directory name that is not valid text is still the right
// one. Empty when the system cannot tell.
std::filesystem::path programDirectory();

// The file an install (cmake --install) puts into the layout it makes, for a program in
// `programDirectory` (<prefix>/bin): <prefix>/share/zephran/installed.
std::filesystem::path installMarker(const std::filesystem::path& programDirectory);

// Whether the program in `programDirectory` runs as installed: the install's marker is a file
// there. A build folder, or a copy of the programs in a folder of its own, has none.
bool installedLayout(const std::filesystem::path& programDirectory);

} // namespace zephran
