// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/files/programdir.h"

#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#elif defined(__APPLE__)
#include <mach-o/dyld.h>
#include <vector>
#else
#include <unistd.h>
#endif

namespace zephran {

std::filesystem::path programDirectory() {
#ifdef _WIN32
    std::wstring buf(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0)
            return {};
        if (n < buf.size()) {
            buf.resize(n);
            break;
        }
        buf.resize(buf.size() * 2);
    }
    return std::filesystem::path(buf).parent_path();
#elif defined(__APPLE__)
    std::uint32_t size = 0;
    _NSGetExecutablePath(nullptr, &size);
    std::vector<char> buf(size + 1, '\0');
    if (_NSGetExecutablePath(buf.data(), &size) != 0)
        return {};
    std::error_code ec;
    const auto exe = std::filesystem::canonical(std::filesystem::path(buf.data()), ec);
    return ec ? std::filesystem::path(buf.data()).parent_path() : exe.parent_path();
#else
    std::string buf(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0)
            return {};
        if (static_cast<std::size_t>(n) < buf.size()) {
            buf.resize(static_cast<std::size_t>(n));
            break;
        }
        buf.resize(buf.size() * 2);
    }
    return std::filesystem::path(buf).parent_path();
#endif
}

std::filesystem::path installMarker(const std::filesystem::path& programDirectory) {
    // The marker's path from the programs' folder, as the build's install layout has it.
    return (programDirectory / ZEPHRAN_INSTALL_MARKER).lexically_normal();
}

bool installedLayout(const std::filesystem::path& programDirectory) {
    if (programDirectory.empty())
        return false;
    // The programs' folder of the layout the marker belongs to must be this one: a copy in a
    // folder of its own beside bin/ reaches the same marker, but is not installed.
    const std::filesystem::path marker = installMarker(programDirectory);
    const auto normal = [](const std::filesystem::path& p) {
        const std::filesystem::path n = p.lexically_normal();
        return n.has_filename() ? n : n.parent_path(); // without a trailing separator
    };
    if (normal(marker.parent_path() / ZEPHRAN_INSTALL_BINDIR) != normal(programDirectory))
        return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(marker, ec);
}

} // namespace zephran
