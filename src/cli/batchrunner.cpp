// SPDX-License-Identifier: GPL-3.0-or-later
#include "batchrunner.h"

namespace zephran::cli {

CaseSource::CaseSource(const TypedInputs& one) : one_(one), single_(true) {}

CaseSource::CaseSource(std::string text) : text_(std::move(text)), reader_(text_) {}

const std::string& CaseSource::headerError() const {
    static const std::string none;
    return single_ ? none : reader_.headerError();
}

bool CaseSource::next(CaseRow& row) {
    if (!single_)
        return reader_.next(row);
    if (done_)
        return false;
    done_ = true;
    row.number = 1;
    row.line = 0;
    row.inputs = one_;
    row.error.clear();
    return true;
}

std::string caseLabel(const CaseRow& row) {
    if (row.line == 0)
        return {};
    return "case " + std::to_string(row.number) + " (line " + std::to_string(row.line) + "): ";
}

} // namespace zephran::cli
