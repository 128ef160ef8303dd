// SPDX-License-Identifier: GPL-3.0-or-later
// The case file's reader on arbitrary bytes. Checked on every run:
// - a file is accepted or refused, never both: refused with at least one message, each naming
//   the file first;
// - an accepted case, written and read again, is accepted and is the same case, and written
//   again gives the same bytes.

#include "casefile/casefile.h"

#include <cstdlib>
#include <string>
#include <string_view>

using namespace zephran::casefile;

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ReadCase read = parseCase(text, "case.toml");
    check(read.caseFile.has_value() == read.errors.empty());
    for (const std::string& e : read.errors)
        check(e.rfind("case.toml", 0) == 0);
    if (!read.caseFile)
        return 0;
    const std::string written = caseText(*read.caseFile);
    const ReadCase again = parseCase(written, "written.toml");
    check(again.caseFile.has_value());
    check(*again.caseFile == *read.caseFile);
    check(caseText(*again.caseFile) == written);
    return 0;
}
