// SPDX-License-Identifier: GPL-3.0-or-later
// The case file: its keys with their units from the option table, a case written and read back
// the same (the same texts, the same runs of both models, bit for bit), the files it refuses
// with the key and the line named, and the checks of the seven inputs.

#include "casefile/casefile.h"
#include "model/inputfields.h"
#include "model/numval.h"
#include "output/vesselview/vesselcompare.h"
#include "output/vesselview/vesselform.h"
#include "records.h"
#include "vessel/options.h"

#include <QtTest>

#include <algorithm>
#include <cstring>
#include <set>

using namespace zephran;
using namespace zephran::casefile;

namespace {

// A case that sets most of what a file can hold: a mixture, a typed wall, numbers typed in
// several forms.
CaseFile fullCase() {
    CaseFile c;
    c.inputs = test::exampleInputs("2");
    c.inputs.volume = "10.50"; // a trailing zero, kept in the file
    c.options = {{"gas", "methane:0.91,ethane:0.09"},
                 {"length-to-diameter", "4"},
                 {"heads", "elliptical"},
                 {"orientation", "horizontal"},
                 {"wall-thickness", "12.5"},
                 {"wall-density", "8000"},
                 {"wall-heat-capacity", "5e2"},
                 {"outside-coefficient", "25"},
                 {"inside-coefficient", "60."}, // not a TOML number as typed: its value
                 {"ambient", "-5.0"},
                 {"back-pressure", "1.01325"},
                 {"discharge-coefficient", "0.62"},
                 {"target-pressure", "4.2"},
                 {"target-time", "600"},
                 {"mdmt", "-29"}};
    return c;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines)
        all += l + "\n";
    return all;
}

CALCSTATE stateOf(const TypedInputs& typed) {
    CALCSTATE s;
    if (!checkInputs(s, typed, true).ok())
        throw std::runtime_error("the inputs are refused");
    return test::stateOf(typed);
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool sameSeries(const std::vector<ModelPoint>& a, const std::vector<ModelPoint>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (double ModelPoint::*f :
             {&ModelPoint::minutes, &ModelPoint::pressure, &ModelPoint::gasTemperature,
              &ModelPoint::wallTemperature, &ModelPoint::wallInner, &ModelPoint::wallOuter,
              &ModelPoint::gasLeft, &ModelPoint::rate})
            if (!sameBits(a[i].*f, b[i].*f))
                return false;
    return true;
}

} // namespace

class TestCaseFile : public QObject {
    Q_OBJECT
private slots:
    // Each key carries the unit of its option as the table gives it; the seven inputs' units,
    // written the same way, make their CSV columns.
    void keysCarryTheirUnits_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("number");
        QTest::newRow("mm") << "wall-thickness"
                            << "wall_thickness_mm" << true;
        QTest::newRow("m") << "inside-diameter"
                           << "inside_diameter_m" << true;
        QTest::newRow("bar abs") << "back-pressure"
                                 << "back_pressure_bar_abs" << true;
        QTest::newRow("degC") << "ambient"
                              << "ambient_c" << true;
        QTest::newRow("W/(m2 K)") << "outside-coefficient"
                                  << "outside_coefficient_w_m2_k" << true;
        QTest::newRow("J/(kg K)") << "wall-heat-capacity"
                                  << "wall_heat_capacity_j_kg_k" << true;
        QTest::newRow("kg/m3") << "wall-density"
                               << "wall_density_kg_m3" << true;
        QTest::newRow("s") << "target-time"
                           << "target_time_s" << true;
        QTest::newRow("no unit, a number") << "discharge-coefficient"
                                           << "discharge_coefficient" << true;
        QTest::newRow("ratio") << "length-to-diameter"
                               << "length_to_diameter" << true;
        QTest::newRow("word") << "heads"
                              << "heads" << false;
        QTest::newRow("gas") << "gas"
                             << "gas" << false;
        QTest::newRow("layers") << "wall-layers"
                                << "wall_layers" << false;
        QTest::newRow("the window's MDMT") << "mdmt"
                                           << "mdmt_c" << true;
    }
    void keysCarryTheirUnits() {
        QFETCH(QString, option);
        QFETCH(QString, key);
        QFETCH(bool, number);
        const CaseOption* o = caseOption(option.toStdString());
        QVERIFY(o);
        QCOMPARE(QString::fromStdString(optionKey(*o, {})), key);
        QCOMPARE(o->number, number);
    }
    void everyOptionHasOneKeyAndTheInputsTheirColumns() {
        // Every option of the table is in the file, numbers being those with a unit and the two
        // ratios; no two keys alike.
        QCOMPARE(caseOptions().size(), vessel::VESSEL_OPTIONS.size() + 1);
        std::set<std::string> keys;
        for (const CaseOption& o : caseOptions()) {
            QVERIFY2(keys.insert(optionKey(o, {})).second, o.name.c_str());
            if (!o.unit.empty())
                QVERIFY2(o.number, o.name.c_str());
        }
        for (const InputField& f : INPUTFIELDS) {
            std::string key = f.option;
            std::replace(key.begin(), key.end(), '-', '_');
            if (*f.unit)
                key += "_" + unitInKey(f.unit);
            QCOMPARE(QString::fromStdString(key), QString::fromLatin1(f.column));
            QVERIFY(!keys.count(f.column));
        }
    }

    // Written and read back: the same texts but where a typed number is no TOML number (its
    // value then, in the shortest text that reads back to it); written again, the same bytes;
    // run, both models give the same figures to the last bit.
    void writtenAndReadBackIsTheSameCase() {
        const CaseFile typed = fullCase();
        const std::string text = caseText(typed);
        QVERIFY2(text.find("volume_m3 = 10.50\n") != std::string::npos, text.c_str());
        QVERIFY2(text.find("inside_coefficient_w_m2_k = 60\n") != std::string::npos, text.c_str());
        QVERIFY2(text.find("ambient_c = -5.0\n") != std::string::npos, text.c_str());
        QVERIFY2(text.find("gas = \"methane:0.91,ethane:0.09\"\n") != std::string::npos,
                 text.c_str());
        // An option left to its default is a comment in its place, with what it defaults to.
        QVERIFY2(text.find("# end_time_s =\n") != std::string::npos, text.c_str());

        const ReadCase read = parseCase(text, "case.toml");
        QVERIFY2(read.caseFile, joined(read.errors).c_str());
        const CaseFile& back = *read.caseFile;
        QCOMPARE(back.inputs.volume, std::string("10.5"));
        QCOMPARE(back.options.at("inside-coefficient"), std::string("60"));
        QCOMPARE(back.options.at("wall-heat-capacity"), std::string("500"));
        QCOMPARE(back.options.at("mdmt"), std::string("-29"));
        QCOMPARE(back.options.size(), typed.options.size());
        QCOMPARE(QString::fromStdString(caseText(back)),
                 QString::fromStdString(caseText(*parseCase(caseText(back), "again").caseFile)));

        const FormRun before(stateOf(typed.inputs), typed.inputs, typed.options);
        const FormRun after(stateOf(back.inputs), back.inputs, back.options);
        QVERIFY(before.accepted());
        QVERIFY(after.accepted());
        const Comparison a = before.compare(), b = after.compare();
        QCOMPARE(a.status, vessel::VesselStatus::Ok);
        QCOMPARE(b.status, a.status);
        QVERIFY(sameSeries(a.vessel, b.vessel));
        QVERIFY(sameSeries(a.fixed, b.fixed));
        QCOMPARE(comparisonCsv(b), comparisonCsv(a));
        QVERIFY(sameBits(a.lowestInnerTemperature, b.lowestInnerTemperature));
        QCOMPARE(a.belowMdmtAt.has_value(), b.belowMdmtAt.has_value());
        const HoleFigures ha = before.sizeHoles(), hb = after.sizeHoles();
        QVERIFY(ha.vessel && hb.vessel);
        QVERIFY(sameBits(*ha.vessel, *hb.vessel));
    }

    // Under pressure-unit bar-g the back, end and target pressures are keyed in bar g, and the
    // case read back is the case written.
    void gaugePressuresKeyedInBarG() {
        CaseFile c;
        c.inputs = test::exampleInputs("2");
        c.options = {{"pressure-unit", "bar-g"},
                     {"back-pressure", "0"},
                     {"end-pressure", "0.1"},
                     {"target-pressure", "3"}};
        const std::string text = caseText(c);
        for (const char* line : {"back_pressure_bar_g = 0\n", "end_pressure_bar_g = 0.1\n",
                                 "target_pressure_bar_g = 3\n", "pressure_unit = \"bar-g\"\n"})
            QVERIFY2(text.find(line) != std::string::npos, text.c_str());
        QVERIFY2(text.find("_bar_abs =") == std::string::npos, text.c_str());
        const ReadCase read = parseCase(text, "gauge.toml");
        QVERIFY2(read.caseFile, joined(read.errors).c_str());
        QVERIFY(read.caseFile->options == c.options);
    }

    // A text with blanks around it is the text, an empty one the default: read, written and
    // read again, the case is the same.
    void blanksAroundATextAreNothing() {
        const ReadCase read = parseCase("format_version = 1\n[vessel]\nheads = \" elliptical \"\n"
                                        "wall_layers = \"\"\ngas = \"  \"\n",
                                        "case.toml");
        QVERIFY2(read.caseFile, joined(read.errors).c_str());
        QCOMPARE(read.caseFile->options, (vessel::OptionTexts{{"heads", "elliptical"}}));
        const ReadCase again = parseCase(caseText(*read.caseFile), "again.toml");
        QVERIFY2(again.caseFile, joined(again.errors).c_str());
        QVERIFY(*again.caseFile == *read.caseFile);
    }

    // Numbers typed with the regional comma, and numbers the text layer reads that TOML does
    // not write so, go into the file with the point; the value read back is the one typed.
    void numbersGoInWithThePoint_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("comma") << "12,5"
                               << ","
                               << "12,5"
                               << "12.5";
        QTest::newRow("point under a comma setting") << "12.5"
                                                     << ","
                                                     << "12.5"
                                                     << "12.5";
        QTest::newRow("point before") << ".5"
                                      << "."
                                      << "0.5"
                                      << "0.5";
        QTest::newRow("leading zero") << "012"
                                      << "."
                                      << "12"
                                      << "12";
        QTest::newRow("exponent") << "1.2E1"
                                  << "."
                                  << "1.2E1"
                                  << "12";
        QTest::newRow("many digits") << "12.500000000000000001"
                                     << "."
                                     << "12.500000000000000001"
                                     << "12.5";
    }
    void numbersGoInWithThePoint() {
        QFETCH(QString, typed);
        QFETCH(QString, separator);
        QFETCH(QString, written);
        QFETCH(QString, readBack);
        CaseFile c;
        c.inputs = test::exampleInputs("2");
        c.options["wall-thickness"] = typed.toStdString();
        const std::string text = caseText(c, separator.toStdString());
        QString expected = written;
        expected.replace(',', '.');
        QVERIFY2(text.find("wall_thickness_mm = " + expected.toStdString() + "\n") !=
                     std::string::npos,
                 text.c_str());
        const ReadCase read = parseCase(text, "case.toml");
        QVERIFY2(read.caseFile, joined(read.errors).c_str());
        QCOMPARE(QString::fromStdString(read.caseFile->options.at("wall-thickness")), readBack);
    }

    // The seven inputs as the boxes hold them under a comma setting, or with what the release
    // model's reader passes over (blanks, letters after the number): in the file the number
    // the release model reads, and read back the same number.
    void inputsGoInAsTheReleaseModelReadsThem_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("written");
        QTest::newRow("comma") << "10,5"
                               << ","
                               << "10.5";
        QTest::newRow("point under a comma setting") << "10.5"
                                                     << ","
                                                     << "10.5";
        QTest::newRow("blanks inside") << "1 000"
                                       << "."
                                       << "1000";
        QTest::newRow("letters after") << "10.5abc"
                                       << "."
                                       << "10.5";
        QTest::newRow("blanks around") << "  10.5 "
                                       << "."
                                       << "10.5";
        QTest::newRow("exponent") << "1.05e1"
                                  << "."
                                  << "1.05e1";
        QTest::newRow("a negative zero keeps its sign") << "-0"
                                                        << "."
                                                        << "-0.0";
        QTest::newRow("a whole number too long for TOML") << "1234567890123456789"
                                                          << "."
                                                          << "1.2345678901234568e+18";
    }
    void inputsGoInAsTheReleaseModelReadsThem() {
        QFETCH(QString, typed);
        QFETCH(QString, separator);
        QFETCH(QString, written);
        CaseFile c;
        c.inputs = test::exampleInputs("2");
        c.inputs.decimalSeparator = separator.toStdString();
        c.inputs.volume = typed.toStdString();
        const std::string text = caseText(c);
        QVERIFY2(text.find("volume_m3 = " + written.toStdString() + "\n") != std::string::npos,
                 text.c_str());
        const ReadCase read = parseCase(text, "case.toml");
        QVERIFY2(read.caseFile, joined(read.errors).c_str());
        const double before = NUMVAL(c.inputs.volume, c.inputs.decimalSeparator);
        QVERIFY(sameBits(NUMVAL(read.caseFile->inputs.volume), before));
        QCOMPARE(read.caseFile->inputs.k, std::string("1.4"));
    }

    // A refused file: each message names the file, the line and the key, and says why.
    void refusedFilesNameTheKey_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("said");
        const QString head = "format_version = 1\n[inputs]\nk = 1.4\n[vessel]\n";
        QTest::newRow("unknown key")
            << head + "wall_thickness = 12\n"
            << QStringList{"case.toml, line 5: wall_thickness:", "not an option",
                           "the key of wall-thickness is wall_thickness_mm, in mm"};
        QTest::newRow("another unit")
            << head + "back_pressure_bar_g = 2\n"
            << QStringList{"line 5: back_pressure_bar_g:", "back_pressure_bar_abs"};
        QTest::newRow("unknown input")
            << "format_version = 1\n[inputs]\npressure_bar = 2\n"
            << QStringList{"line 3: pressure_bar:", "not an input", "pressure_kgf_cm2_g"};
        QTest::newRow("in the other table")
            << "format_version = 1\n[vessel]\nhole_in = 1\n"
            << QStringList{"line 3: hole_in:", "belongs in [inputs]"};
        QTest::newRow("unknown table") << "format_version = 1\n[wall]\nthickness = 1\n"
                                       << QStringList{"line 2: wall:", "not a key"};
        QTest::newRow("a text for a number")
            << head + "wall_thickness_mm = \"12\"\n"
            << QStringList{"line 5: wall_thickness_mm:", "must be a number (mm)",
                           "greater than 0 and at most 500", "it is a string"};
        QTest::newRow("a number for a word")
            << head + "heads = 2\n"
            << QStringList{"line 5: heads:", "must be a text in quotes", "it is an integer"};
        QTest::newRow("a text for an input")
            << "format_version = 1\n[inputs]\nvolume_m3 = \"10\"\n"
            << QStringList{"line 3: volume_m3:", "volume of the vessel must be a number (m3)",
                           "it is a string"};
        QTest::newRow("inputs not a table") << "format_version = 1\ninputs = 3\n"
                                            << QStringList{"line 2: inputs:", "must be a table"};
        QTest::newRow("out of range")
            << head + "\n# thick\nwall_thickness_mm = 600\n"
            << QStringList{"line 7: wall_thickness_mm:", "(wall-thickness)",
                           "greater than 0 mm and at most 500 mm", "it is 600"};
        QTest::newRow("an input not finite")
            << "format_version = 1\n[inputs]\ntemperature_c = -inf\n"
            << QStringList{"line 3: temperature_c:", "must be a finite number; it is -inf"};
        QTest::newRow("not a number at all")
            << head + "ambient_c = nan\n"
            << QStringList{"line 5: ambient_c:", "(ambient) must be a number"};
        QTest::newRow("a word not of the list")
            << head + "heads = \"round\"\n"
            << QStringList{"line 5: heads:", "must be one of flat, elliptical"};
        QTest::newRow("a gas not of the table") << head + "gas = \"unobtainium\"\n"
                                                << QStringList{"line 5: gas:", "not in the table"};
        QTest::newRow("the window's MDMT out of range")
            << head + "mdmt_c = -300\n"
            << QStringList{"line 5: mdmt_c:", "minimum design metal temperature",
                           "at least -200 degC"};
        QTest::newRow("half a typed wall")
            << head + "wall_density_kg_m3 = 8000\n"
            << QStringList{"wall_heat_capacity_j_kg_k:", "go together"};
        QTest::newRow("newer version") << "format_version = 2\n[vessel]\nwall_colour = \"red\"\n"
                                       << QStringList{"line 1: format_version:", "format version 2",
                                                      "newer than this program reads (1)"};
        QTest::newRow("no version") << "[inputs]\nk = 1.4\n"
                                    << QStringList{"case.toml: no format_version"};
        QTest::newRow("version a text")
            << "format_version = \"1\"\n"
            << QStringList{"line 1: format_version:", "whole number", "string"};
        QTest::newRow("version zero") << "format_version = 0\n"
                                      << QStringList{"format_version:", "must be 1"};
        QTest::newRow("not TOML") << "k,hole_in\n1.4,1\n"
                                  << QStringList{"case.toml, line 1: not a TOML file"};
        QTest::newRow("a key twice") << head + "heads = \"flat\"\nheads = \"flat\"\n"
                                     << QStringList{"line 6", "not a TOML file"};
    }
    void refusedFilesNameTheKey() {
        QFETCH(QString, file);
        QFETCH(QStringList, said);
        const ReadCase read = parseCase(file.toStdString(), "case.toml");
        QVERIFY(!read.caseFile);
        QVERIFY(!read.errors.empty());
        const QString all = QString::fromStdString(joined(read.errors));
        for (const QString& s : said)
            QVERIFY2(all.contains(s), qPrintable(all + " lacks: " + s));
    }

    // A file that is not there, not a regular file or far too large is not read.
    void onlyARegularFileIsRead() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string missing = (dir.path() + "/none.toml").toStdString();
        QVERIFY(joined(readCaseFile(missing).errors).find("cannot read") != std::string::npos);
        QVERIFY(joined(readCaseFile(dir.path().toStdString()).errors).find("not a regular file") !=
                std::string::npos);
        QFile big(dir.path() + "/big.toml");
        QVERIFY(big.open(QIODevice::WriteOnly));
        big.write(QByteArray(static_cast<int>(CASE_FILE_MOST) + 1, '#'));
        big.close();
        QVERIFY(joined(readCaseFile(big.fileName().toStdString()).errors).find("larger than") !=
                std::string::npos);
        QFile good(dir.path() + "/good.toml");
        QVERIFY(good.open(QIODevice::WriteOnly));
        good.write(caseText(fullCase()).c_str());
        good.close();
        const ReadCase read = readCaseFile(good.fileName().toStdString(), "good.toml");
        QVERIFY2(read.caseFile, joined(read.errors).c_str());
        QCOMPARE(read.caseFile->options.at("heads"), std::string("elliptical"));
    }

    // The seven inputs through the release model's checks, the refused or missing key named.
    void inputsAreCheckedByTheirKeys_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("said");
        QTest::newRow("accepted") << "k"
                                  << "1.4"
                                  << "";
        QTest::newRow("k out of range") << "k"
                                        << "1"
                                        << "k = 1: ENTER CORRECT VALUE FOR K";
        QTest::newRow("no hole") << "hole_in"
                                 << ""
                                 << "the case has no hole_in";
        QTest::newRow("no pressure") << "pressure_kgf_cm2_g"
                                     << ""
                                     << "the case has no pressure_kgf_cm2_g";
        QTest::newRow("no elapsed time needed") << "elapsed_min"
                                                << ""
                                                << "";
        QTest::newRow("no digit") << "volume_m3"
                                  << "inf"
                                  << "volume_m3";
    }
    void inputsAreCheckedByTheirKeys() {
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QString, said);
        CaseFile c;
        c.inputs = test::exampleInputs("2");
        for (const InputField& f : INPUTFIELDS)
            if (column == f.column)
                fieldText(c.inputs, f.field) = text.toStdString();
        const QString refusal = QString::fromStdString(inputsRefusal(c));
        if (said.isEmpty())
            QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        else
            QVERIFY2(refusal.startsWith(said), qPrintable(refusal));
    }
};

QTEST_GUILESS_MAIN(TestCaseFile)
#include "tst_casefile.moc"
