// SPDX-License-Identifier: GPL-3.0-or-later
// zephran-cli's --case, run as a user runs it: a case file gives vessel and size the very case
// its options give, an option beside it overrides the file's value, and a refused file or a
// misplaced --case is said, the key named.

#include "clirun.h"

#include <QTemporaryDir>
#include <QtTest>

using zephran::test::runCli;

namespace {

const QStringList INPUTS{"--k",        "1.4", "--hole",        "1",  "--volume",           "10",
                         "--pressure", "10",  "--temperature", "30", "--molecular-weight", "28"};

const char* const CASE_FILE = R"(# a case
format_version = 1

[inputs]
k = 1.4
hole_in = 1
volume_m3 = 10
pressure_kgf_cm2_g = 10
temperature_c = 30
molecular_weight = 28
elapsed_min = 2 # the release model's, left by the vessel commands

[vessel]
gas = "nitrogen"
wall_thickness_mm = 12
heads = "elliptical"
outside_coefficient_w_m2_k = 25
target_pressure_bar_abs = 5
mdmt_c = -29
)";

// The options that file stands for.
const QStringList FILE_OPTIONS = INPUTS + QStringList{"--gas",
                                                      "nitrogen",
                                                      "--wall-thickness",
                                                      "12",
                                                      "--heads",
                                                      "elliptical",
                                                      "--outside-coefficient",
                                                      "25",
                                                      "--target-pressure",
                                                      "5",
                                                      "--mdmt",
                                                      "-29"};

QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(f.fileName()));
    return f.fileName();
}

} // namespace

class TestCliCaseFile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        file_ = write(dir_, "tank.toml", CASE_FILE);
    }

    // The file and the options give the same bytes; an option beside the file overrides it,
    // whether it is one of the six inputs or a vessel option.
    void theFileIsItsOptions_data() {
        QTest::addColumn<QStringList>("withFile");
        QTest::addColumn<QStringList>("withOptions");
        QTest::newRow("vessel") << QStringList{"vessel"} << QStringList{"vessel"};
        QTest::newRow("vessel json") << QStringList{"vessel", "--format", "json"}
                                     << QStringList{"vessel", "--format", "json"};
        QTest::newRow("vessel table")
            << QStringList{"vessel", "--table"} << QStringList{"vessel", "--table"};
        QTest::newRow("size") << QStringList{"size"} << QStringList{"size"};
        QTest::newRow("an option overrides") << QStringList{"vessel", "--wall-thickness", "20"}
                                             << QStringList{"vessel", "--wall-thickness", "20"};
        QTest::newRow("the MDMT overrides")
            << QStringList{"vessel", "--mdmt", "20"} << QStringList{"vessel", "--mdmt", "20"};
        QTest::newRow("an input overrides") << QStringList{"vessel", "--pressure", "20"}
                                            << QStringList{"vessel", "--pressure", "20"};
        QTest::newRow("an option the file leaves")
            << QStringList{"vessel", "--orientation", "horizontal"}
            << QStringList{"vessel", "--orientation", "horizontal"};
    }
    void theFileIsItsOptions() {
        QFETCH(QStringList, withFile);
        QFETCH(QStringList, withOptions);
        // The options of the file first, those overriding them after: the parser takes the
        // last value of an option given twice.
        QStringList fileArgs = withFile;
        fileArgs.insert(1, file_);
        fileArgs.insert(1, "--case");
        const auto fromFile = runCli(fileArgs);
        QStringList optionArgs = withOptions.mid(0, 1) + FILE_OPTIONS + withOptions.mid(1);
        const auto fromOptions = runCli(optionArgs);
        QCOMPARE(fromOptions.code, 0);
        QCOMPARE(fromFile.err, QByteArray());
        QCOMPARE(fromFile.code, 0);
        QCOMPARE(fromFile.out, fromOptions.out);
    }

    // The override changes the figures (it is not ignored).
    void anOverrideIsUsed() {
        const auto plain = runCli({"vessel", "--case", file_});
        const auto thicker = runCli({"vessel", "--case", file_, "--wall-thickness", "20"});
        QCOMPARE(plain.code, 0);
        QCOMPARE(thicker.code, 0);
        QVERIFY(plain.out != thicker.out);
        QVERIFY(thicker.out.contains(",20,"));
    }

    // A refused file stops the command before any case runs, each message naming its key and
    // line; --case where it does not belong is a usage error.
    void refusals_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("said");
        const QByteArray good = CASE_FILE;
        QTest::newRow("out of range")
            << QByteArray(good).replace("wall_thickness_mm = 12", "wall_thickness_mm = 600")
            << QStringList{"vessel"}
            << QStringList{"line 15: wall_thickness_mm:", "at most 500 mm"};
        QTest::newRow("unknown key")
            << QByteArray(good).replace("heads =", "head =") << QStringList{"size"}
            << QStringList{"line 16: head:", "not an option"};
        QTest::newRow("newer version")
            << QByteArray(good).replace("format_version = 1", "format_version = 7")
            << QStringList{"vessel"} << QStringList{"format version 7", "newer"};
        QTest::newRow("two errors, both said")
            << QByteArray(good)
                   .replace("heads = \"elliptical\"", "heads = 1")
                   .replace("volume_m3 = 10", "volume_m3 = \"10\"")
            << QStringList{"vessel"} << QStringList{"line 7: volume_m3:", "line 16: heads:"};
        QTest::newRow("with a CSV file")
            << good << QStringList{"vessel", "cases.csv"} << QStringList{"not both"};
        QTest::newRow("results") << good << QStringList{"results"}
                                 << QStringList{"--case is an option of vessel and size"};
        QTest::newRow("validate") << good << QStringList{"validate"}
                                  << QStringList{"--case is an option of vessel and size"};
    }
    void refusals() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, args);
        QFETCH(QStringList, said);
        const QString path = write(dir_, "refused.toml", file);
        args.insert(1, path);
        args.insert(1, "--case");
        const auto r = runCli(args);
        QCOMPARE(r.code, 2);
        QCOMPARE(r.out, QByteArray());
        for (const QString& s : said)
            QVERIFY2(r.err.contains(s.toUtf8()), r.err.constData());
    }

    // A case file without a hole sizes one; vessel, which needs it, says so.
    void theHoleLeftToSize() {
        const QString path =
            write(dir_, "nohole.toml", QByteArray(CASE_FILE).replace("hole_in = 1\n", ""));
        const auto sized = runCli({"size", "--case", path});
        QCOMPARE(sized.code, 0);
        QVERIFY2(sized.out.contains(",ok,"), sized.out.constData());
        const auto run = runCli({"vessel", "--case", path});
        QVERIFY2(run.out.contains("refused"), run.out.constData());
    }

private:
    QTemporaryDir dir_;
    QString file_;
};

QTEST_GUILESS_MAIN(TestCliCaseFile)
#include "tst_cli_casefile.moc"
