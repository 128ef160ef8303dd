// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/casefileoption.h"

#include "casefile/casefile.h"
#include "cli/arguments.h"
#include "cli/clishared.h"
#include "cli/commandline.h"
#include "cli/vesselcases.h"
#include "vessel/options.h"

namespace zephran::cli {

std::string caseFileTexts(const QCommandLineParser& parser, std::span<const Field> inputs,
                          std::vector<std::string>& columns, std::vector<std::string>& texts) {
    const std::string name = bytesOf(parser.value(QStringLiteral("case")));
    const casefile::ReadCase read = casefile::readCaseFile(name, shown(name));
    if (!read.caseFile) {
        std::string all;
        for (const std::string& e : read.errors)
            all += (all.empty() ? "" : "\n") + e;
        return all;
    }
    const casefile::CaseFile& file = *read.caseFile;
    for (const Field f : inputs) {
        const QString option = QString::fromUtf8(inputField(f).option);
        columns.emplace_back(inputField(f).option);
        texts.push_back(parser.isSet(option) ? utf8(parser.value(option))
                                             : fieldText(file.inputs, f));
    }
    for (const vessel::VesselOption& v : vessel::VESSEL_OPTIONS) {
        const QString option = QString::fromUtf8(v.name);
        const auto inFile = file.options.find(v.name);
        if (parser.isSet(option)) {
            columns.emplace_back(v.name);
            texts.push_back(utf8(parser.value(option)));
        } else if (inFile != file.options.end()) {
            columns.emplace_back(v.name);
            texts.push_back(inFile->second);
        }
    }
    // The MDMT, which the window's form holds beside the options.
    const QString mdmt = QString::fromUtf8(MDMT_COLUMN);
    if (parser.isSet(mdmt)) {
        columns.emplace_back(MDMT_COLUMN);
        texts.push_back(utf8(parser.value(mdmt)));
    } else if (const auto inFile = file.options.find(MDMT_COLUMN); inFile != file.options.end()) {
        columns.emplace_back(MDMT_COLUMN);
        texts.push_back(inFile->second);
    }
    return {};
}

} // namespace zephran::cli
