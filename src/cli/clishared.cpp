// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/clishared.h"

#include "cli/csvcases.h"
#include "model/inputfields.h"

#include <QByteArray>

#include <cstddef>
#include <cstdio>

namespace zephran::cli {

std::string utf8(const QString& s) {
    const QByteArray b = s.toUtf8();
    return std::string(b.constData(), std::size_t(b.size()));
}

void say(const std::string& text) { std::fprintf(stderr, "zephran-cli: %s\n", text.c_str()); }

int usage(const std::string& text) {
    say(text);
    std::fprintf(stderr, "Try 'zephran-cli --help' for more information.\n");
    return EXIT_USAGE;
}

std::string inputsHeader() {
    std::string h;
    for (Field f : CSVFIELDS) {
        if (f != CSVFIELDS[0])
            h += ',';
        h += inputField(f).column;
    }
    return h;
}

} // namespace zephran::cli
