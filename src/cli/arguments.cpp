// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/arguments.h"

namespace zephran::cli {

namespace {

// Bytes of the valid UTF-8 sequence at s[i], or 0 when none starts there.
std::size_t validSequence(const std::string& s, std::size_t i) {
    const auto b = [&s](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF; // the second byte's range
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF)
        n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0)
            lo = 0xA0;
        if (c == 0xED)
            hi = 0x9F; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0)
            lo = 0x90;
        if (c == 0xF4)
            hi = 0x8F;
    } else
        return 0;
    if (i + n > s.size())
        return 0;
    if (b(i + 1) < lo || b(i + 1) > hi)
        return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xBF)
            return 0;
    return n;
}

} // namespace

QString argumentOf(const std::string& bytes) {
    QString out;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = validSequence(bytes, i);
        if (n == 0) {
            out += QChar(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[i])));
            ++i;
        } else {
            out += QString::fromUtf8(bytes.data() + i, static_cast<qsizetype>(n));
            i += n;
        }
    }
    return out;
}

QStringList argumentsOf(int argc, char* argv[]) {
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << argumentOf(argv[i]);
    return args;
}

std::string bytesOf(const QString& argument) {
    std::string out;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        const char16_t u = argument[i].unicode();
        if (u >= 0xDC80 && u <= 0xDCFF && (i == 0 || !argument[i - 1].isHighSurrogate())) {
            out += static_cast<char>(u - 0xDC00);
            continue;
        }
        qsizetype n = 1;
        if (argument[i].isHighSurrogate() && i + 1 < argument.size() &&
            argument[i + 1].isLowSurrogate())
            n = 2;
        const QByteArray b = argument.mid(i, n).toUtf8();
        out.append(b.constData(), static_cast<std::size_t>(b.size()));
        i += n - 1;
    }
    return out;
}

} // namespace zephran::cli
