// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/batchrunner.h"

#include "cli/clishared.h"

namespace zephran::cli {

namespace {

std::string_view trimmed(std::string_view s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

} // namespace

std::string lineText(std::int64_t line) { return "line " + std::to_string(line) + ": "; }

CaseSource::CaseSource(const TypedInputs& one) : single_(true), one_(one) {
    for (std::size_t i = 0; i < CSVFIELDS.size(); ++i) {
        columns_.push_back(inputField(CSVFIELDS[i]).column);
        fields_.push_back(CSVFIELDS[i]);
        index_[static_cast<std::size_t>(CSVFIELDS[i])] = i;
    }
}

CaseSource::CaseSource(std::unique_ptr<CsvStream> input) : input_(std::move(input)) {
    RowBatch header;
    header.rows.resize(1);
    RecordSpans& r = header.rows[0].record;
    if (!input_->next(r, header.store, header.spans)) {
        headerError_ =
            input_->readError().empty()
                ? lineText(1) + "no header row; it must name the columns " + inputsHeader()
                : std::string();
        return;
    }
    if (!r.error.empty()) {
        headerError_ = lineText(r.line) + r.error;
        return;
    }
    for (std::size_t i = 0; i < r.count; ++i) {
        const std::string_view name = header.field(header.rows[0], i);
        columns_.emplace_back(name);
        fields_.emplace_back();
        if (name.find('\r') != std::string_view::npos) {
            headerError_ = lineText(r.line) +
                           "the lines end in CR alone, which are not understood; end them in LF "
                           "or CR LF";
            return;
        }
    }
    std::string missing;
    for (Field field : CSVFIELDS) {
        const std::string_view column = inputField(field).column;
        int found = 0;
        for (std::size_t f = 0; f < columns_.size(); ++f)
            if (trimmed(columns_[f]) == column) {
                index_[static_cast<std::size_t>(field)] = f;
                fields_[f] = field;
                ++found;
            }
        if (found > 1) {
            headerError_ = lineText(r.line) + "the column " + std::string(column) + " stands " +
                           std::to_string(found) + " times in the header";
            return;
        }
        if (found == 0) {
            if (!missing.empty())
                missing += ", ";
            missing += column;
        }
    }
    if (!missing.empty())
        headerError_ = lineText(r.line) + "the header has no column " + missing;
}

std::string CaseSource::readError() const { return input_ ? input_->readError() : std::string(); }

bool CaseSource::next(RowBatch& batch) {
    if (!headerError_.empty())
        return false;
    if (batch.rows.size() <= batch.size)
        batch.rows.resize(batch.size + 1);
    RowBatch::Row& row = batch.rows[batch.size];
    if (single_) {
        if (done_)
            return false;
        done_ = true;
        row.number = 1;
        row.record.line = 0;
        row.record.error.clear();
        row.record.first = static_cast<std::uint32_t>(batch.spans.size());
        row.record.count = 0;
        for (Field f : CSVFIELDS) {
            const std::string& text = fieldText(one_, f);
            batch.spans.push_back({static_cast<std::uint32_t>(batch.store.size()),
                                   static_cast<std::uint32_t>(text.size())});
            batch.store += text;
            ++row.record.count;
        }
        ++batch.size;
        return true;
    }
    if (!input_->next(row.record, batch.store, batch.spans))
        return false;
    row.number = ++number_;
    RecordSpans& r = row.record;
    if (r.error.empty() && r.count != width())
        r.error = std::to_string(r.count) + (r.count == 1 ? " field" : " fields") +
                  " where the header has " + std::to_string(width());
    ++batch.size;
    return true;
}

void CaseSource::typedInputs(const RowBatch& batch, const RowBatch::Row& row,
                             TypedInputs& in) const {
    for (Field f : CSVFIELDS) {
        const std::string_view text = batch.field(row, index_[static_cast<std::size_t>(f)]);
        std::string& to = fieldText(in, f);
        if (isAscii(text))
            to.assign(text);
        else
            to = validUtf8(text);
    }
}

bool CaseSource::next(CaseRow& row) {
    scratch_.clear();
    if (!next(scratch_))
        return false;
    const RowBatch::Row& r = scratch_.rows[0];
    row.number = r.number;
    row.line = r.record.line;
    row.error = r.record.error.empty() ? std::string() : lineText(row.line) + r.record.error;
    if (row.error.empty())
        typedInputs(scratch_, r, row.inputs);
    else
        row.inputs = {};
    return true;
}

std::string caseLabel(const CaseRow& row) {
    if (row.line == 0)
        return {};
    return "case " + std::to_string(row.number) + " (line " + std::to_string(row.line) + "): ";
}

} // namespace zephran::cli
