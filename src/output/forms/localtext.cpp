// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/forms/localtext.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <strings.h>
#endif

namespace zephran {

namespace {

// Bytes of the UTF-8 sequence that starts s (at least 1, at most n): a lead byte and the
// continuation bytes that follow it.
std::size_t sequenceLength(const char* s, std::size_t n) {
    const auto lead = static_cast<unsigned char>(s[0]);
    std::size_t want = lead < 0xc2 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : lead < 0xf5 ? 4 : 1;
    std::size_t len = 1;
    while (len < want && len < n && (static_cast<unsigned char>(s[len]) & 0xc0) == 0x80)
        ++len;
    return len;
}

// Plain ASCII, "?" for everything else: where the character set is unknown.
std::string asciiOnly(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            out += utf8[i++];
        } else {
            out += '?';
            i += sequenceLength(utf8.data() + i, utf8.size() - i);
        }
    }
    return out;
}

} // namespace

#ifdef _WIN32

std::string toLocalEightBit(const std::string& utf8) {
    if (utf8.empty())
        return {};
    const int wide = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    if (wide <= 0)
        return asciiOnly(utf8);
    std::wstring w(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), w.data(), wide);
    const int n = WideCharToMultiByte(CP_ACP, 0, w.data(), wide, nullptr, 0, "?", nullptr);
    if (n <= 0)
        return asciiOnly(utf8);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, w.data(), wide, out.data(), n, "?", nullptr);
    return out;
}

#else

std::string toLocalEightBit(const std::string& utf8) {
    const char* codeset = nl_langinfo(CODESET);
    if (!codeset || !*codeset)
        return asciiOnly(utf8);
    const iconv_t cd = iconv_open(codeset, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return asciiOnly(utf8);
    std::string out;
    char buf[4096];
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    while (inLeft > 0) {
        char* o = buf;
        std::size_t oLeft = sizeof buf;
        const std::size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        const int err = errno;
        out.append(buf, static_cast<std::size_t>(o - buf));
        if (r != static_cast<std::size_t>(-1) || err == E2BIG)
            continue;
        // Not in the character set (EILSEQ), or not valid UTF-8 (EILSEQ, EINVAL at the end).
        out += '?';
        const std::size_t skip = sequenceLength(in, inLeft);
        in += skip;
        inLeft -= skip;
    }
    char* o = buf;
    std::size_t oLeft = sizeof buf;
    iconv(cd, nullptr, nullptr, &o, &oLeft); // back to the initial shift state
    out.append(buf, static_cast<std::size_t>(o - buf));
    iconv_close(cd);
    return out;
}

#endif

} // namespace zephran
