// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/sheetcommand.h"

#include "cli/arguments.h"
#include "cli/casefileoption.h"
#include "cli/clishared.h"
#include "cli/numberrule.h"
#include "cli/vesselcases.h"
#include "model/calcstate.h"
#include "model/inputfields.h"
#include "model/inputs.h"
#include "model/release.h"
#include "output/files/programdir.h"
#include "output/vesselview/vesselcompare.h"
#include "output/vesselview/vesselsheet.h"
#include "vessel/fixedgas.h"
#include "vessel/options.h"
#include "vessel/result.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>

#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <cerrno>
#include <cstring>

#include <unistd.h>
#endif

namespace zephran::cli {

namespace {

// Where the sheet program is looked for: beside zephran-cli (a build), then in the install's
// folder for it, seen from zephran-cli's.
std::filesystem::path sheetProgram() {
    const std::filesystem::path dir = programDirectory();
    std::error_code e;
    for (const std::filesystem::path& p :
         {dir / SHEET_PROGRAM, dir / ZEPHRAN_SHEET_PROGRAM_DIR / SHEET_PROGRAM})
        if (std::filesystem::is_regular_file(p, e))
            return p;
    return dir / ZEPHRAN_SHEET_PROGRAM_DIR / SHEET_PROGRAM;
}

} // namespace

int sheetUsage(const QCommandLineParser& parser, const std::string& command) {
    if (command != "vessel")
        return usage("--sheet is an option of vessel");
    if (parser.positionalArguments().size() > 1)
        return usage("--sheet is the sheet of one case: give it by its options, not in a file");
    if (parser.value(QStringLiteral("sheet")).isEmpty())
        return usage("--sheet names the PDF file to write");
    return 0;
}

int runSheetProgram(char* argv[]) {
    const std::filesystem::path program = sheetProgram();
#ifndef _WIN32
    // In place of this process: the same arguments as the bytes given, the same streams.
    ::execv(program.c_str(), argv);
    say("cannot write a sheet: cannot run " + shown(program.string()) + ": " +
        std::strerror(errno));
#else
    (void)argv;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.setInputChannelMode(QProcess::ForwardedInputChannel);
    p.start(QString::fromStdWString(program.wstring()), QCoreApplication::arguments().mid(1));
    if (p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit)
        return p.exitCode();
    say("cannot write a sheet: cannot run " + shown(program.string()) + ": " +
        utf8(p.errorString()));
#endif
    return EXIT_REFUSED;
}

int writeSheet(const CommandLine& line, const SheetWriter& write) {
    const QCommandLineParser& parser = line.parser;
    const std::string path = bytesOf(parser.value(QStringLiteral("sheet")));
    const auto refuse = [&path](const std::string& why) {
        say("no sheet written to " + shown(path) + ": " + why);
        return EXIT_REFUSED;
    };
    // The case as vessel takes it: the six inputs and the options given, or those of a case
    // file with the options given beside it; the MDMT among the options.
    std::vector<std::string> columns, values;
    if (parser.isSet(QStringLiteral("case"))) {
        static constexpr Field SIX[] = {Field::K,        Field::Diameter,    Field::Volume,
                                        Field::Pressure, Field::Temperature, Field::MolWt};
        if (const std::string e = caseFileTexts(parser, SIX, columns, values); !e.empty())
            return refuse(e);
    } else {
        for (Field f : SCREENORDER)
            if (f != Field::Elapsed) {
                columns.emplace_back(inputField(f).option);
                values.push_back(utf8(parser.value(QString::fromUtf8(inputField(f).option))));
            }
        for (const vessel::VesselOption& o : vessel::VESSEL_OPTIONS)
            if (parser.isSet(QString::fromUtf8(o.name))) {
                columns.emplace_back(o.name);
                values.push_back(utf8(parser.value(QString::fromUtf8(o.name))));
            }
        if (parser.isSet(QString::fromUtf8(MDMT_COLUMN))) {
            columns.emplace_back(MDMT_COLUMN);
            values.push_back(utf8(parser.value(QString::fromUtf8(MDMT_COLUMN))));
        }
    }
    TypedInputs typed;
    vessel::OptionTexts texts;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        bool input = false;
        for (Field f : SCREENORDER)
            if (columns[i] == inputField(f).option) {
                fieldText(typed, f) = values[i];
                input = true;
            }
        if (!input)
            texts[columns[i] == MDMT_COLUMN ? std::string(MDMT_OPTION) : columns[i]] = values[i];
    }
    const DecimalMark mark =
        parser.isSet(QStringLiteral("decimal-comma")) ? DecimalMark::Comma : DecimalMark::Point;
    typed.decimalSeparator = decimalSeparatorOf(mark);
    // A gas named: a k or molecular weight left out is the gas's, as vessel takes it.
    if (const auto gas = texts.find("gas"); gas != texts.end()) {
        const std::vector<vessel::Component> components = vessel::parseGas(gas->second);
        TypedInputs onGas = typed;
        if (!components.empty() && vessel::putGasOnTyped(components, gas->second, onGas)) {
            const auto blank = [](const std::string& t) {
                return t.find_first_not_of(" \t") == std::string::npos;
            };
            if (blank(typed.k))
                typed.k = onGas.k;
            if (blank(typed.molwt))
                typed.molwt = onGas.molwt;
        }
    }
    CALCSTATE fixed;
    if (const Outcome checked = checkInputs(fixed, typed, true); !checked)
        return refuse(checked.reason());
    CALFUN(fixed);

    const FormRun run(fixed, typed, texts, typed.decimalSeparator);
    if (!run.accepted())
        return refuse(run.errors().front().message);
    Comparison c = run.compare();
    if (c.status == vessel::VesselStatus::Ok)
        applySizing(c, run.sizeHoles());
    const std::string date =
        utf8(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    const std::string version = utf8(QCoreApplication::applicationVersion());
    // The figures with the point, as every output of zephran-cli writes them.
    const SheetContent sheet = vesselSheet({typed, run.texts(), c, date, version, "."});
    if (const Outcome written = write(sheet, path); !written)
        return refuse(written.reason());
    return 0;
}

} // namespace zephran::cli
