// SPDX-License-Identifier: GPL-3.0-or-later
// The threads the program works on: a control group's CPU quota read from its files, the
// count a user may ask for, and the CPUs of the affinity mask.

#include "output/files/cpus.h"

#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#ifdef __linux__
#include <sched.h>
#endif

namespace fs = std::filesystem;

Q_DECLARE_METATYPE(std::optional<int>)

namespace {

constexpr const char* NONE = "(none)"; // the file is not there

void put(const fs::path& path, const char* text) {
    if (std::string(text) == NONE)
        return;
    std::ofstream(path) << text;
}

} // namespace

class TestCpus : public QObject {
    Q_OBJECT

private slots:
    // cgroup v2's cpu.max, or v1's quota and period: the quota over the period rounded up.
    void quotaOfCgroup_data() {
        QTest::addColumn<QString>("cpuMax");
        QTest::addColumn<QString>("v1Quota");
        QTest::addColumn<QString>("v1Period");
        QTest::addColumn<std::optional<int>>("cpus");
        const std::optional<int> none;
        QTest::newRow("v2 no quota") << "max 100000\n" << NONE << NONE << none;
        QTest::newRow("v2 one and a half") << "150000 100000\n" << NONE << NONE << std::optional(2);
        QTest::newRow("v2 half") << "50000 100000\n" << NONE << NONE << std::optional(1);
        QTest::newRow("v2 whole") << "400000 100000\n" << NONE << NONE << std::optional(4);
        QTest::newRow("v2 just over") << "400001 100000" << NONE << NONE << std::optional(5);
        QTest::newRow("v2 tiny") << "1000 100000\n" << NONE << NONE << std::optional(1);
        QTest::newRow("v2 garbage") << "lots of CPUs\n" << NONE << NONE << none;
        QTest::newRow("v2 empty") << "" << NONE << NONE << none;
        QTest::newRow("v2 one number") << "150000\n" << NONE << NONE << none;
        QTest::newRow("v2 no period") << "150000 0\n" << NONE << NONE << none;
        QTest::newRow("v2 number cut") << "150000x 100000\n" << NONE << NONE << none;
        QTest::newRow("missing file") << NONE << NONE << NONE << none;
        QTest::newRow("v1 no quota") << NONE << "-1\n"
                                     << "100000\n"
                                     << none;
        QTest::newRow("v1 one and a half") << NONE << "150000\n"
                                           << "100000\n"
                                           << std::optional(2);
        QTest::newRow("v1 half") << NONE << "50000\n"
                                 << "100000\n"
                                 << std::optional(1);
        QTest::newRow("v1 garbage") << NONE << "fast\n"
                                    << "100000\n"
                                    << none;
        QTest::newRow("v1 period missing") << NONE << "150000\n" << NONE << none;
        // cpu.max is cgroup v2's, and a folder holds one kind of files only; it is read first.
        QTest::newRow("v2 before v1") << "300000 100000"
                                      << "100000"
                                      << "100000" << std::optional(3);
    }
    void quotaOfCgroup() {
        QFETCH(QString, cpuMax);
        QFETCH(QString, v1Quota);
        QFETCH(QString, v1Period);
        QFETCH(std::optional<int>, cpus);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const fs::path folder = dir.path().toStdString();
        put(folder / "cpu.max", cpuMax.toUtf8().constData());
        put(folder / "cpu.cfs_quota_us", v1Quota.toUtf8().constData());
        put(folder / "cpu.cfs_period_us", v1Period.toUtf8().constData());
        QCOMPARE(zephran::cgroupCpus(folder), cpus);
    }

    void threadCount_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<int>>("count");
        const std::optional<int> none;
        QTest::newRow("one") << "1" << std::optional(1);
        QTest::newRow("fifteen") << "15" << std::optional(15);
        QTest::newRow("most") << "1024" << std::optional(1024);
        QTest::newRow("leading zero") << "08" << std::optional(8);
        QTest::newRow("zero") << "0" << none;
        QTest::newRow("one too many") << "1025" << none;
        QTest::newRow("far too many") << "99999999999999999999" << none;
        QTest::newRow("negative") << "-2" << none;
        QTest::newRow("plus") << "+2" << none;
        QTest::newRow("blank") << " 2" << none;
        QTest::newRow("fraction") << "2.5" << none;
        QTest::newRow("letters after") << "2x" << none;
        QTest::newRow("empty") << "" << none;
        QTest::newRow("word") << "all" << none;
    }
    void threadCount() {
        QFETCH(QString, text);
        QFETCH(std::optional<int>, count);
        QCOMPARE(zephran::threadCountOf(text.toStdString()), count);
    }

    // The CPUs of this thread's affinity mask, fewer only where a quota allows less.
    void cpusOfTheMask() {
#ifndef __linux__
        QSKIP("the affinity mask is Linux's");
#else
        cpu_set_t all;
        QCOMPARE(sched_getaffinity(0, sizeof all, &all), 0);
        const int given = zephran::cpusGiven();
        QVERIFY(given >= 1);
        QVERIFY(given <= CPU_COUNT(&all));
        int cpus[2] = {-1, -1};
        for (int c = 0, found = 0; c < CPU_SETSIZE && found < 2; ++c)
            if (CPU_ISSET(c, &all))
                cpus[found++] = c;
        for (int n = 1; n <= 2; ++n) {
            if (cpus[n - 1] < 0)
                break; // one CPU only
            cpu_set_t some;
            CPU_ZERO(&some);
            for (int k = 0; k < n; ++k)
                CPU_SET(cpus[k], &some);
            QCOMPARE(sched_setaffinity(0, sizeof some, &some), 0);
            const int under = zephran::cpusGiven();
            QCOMPARE(sched_setaffinity(0, sizeof all, &all), 0);
            QCOMPARE(under, std::min(n, given)); // the quota is the same for both
        }
        // ZEPHRAN_THREADS wins when it holds a count, and only then.
        qputenv(zephran::THREADS_VARIABLE, "3");
        QCOMPARE(zephran::threadsToUse(), 3);
        qputenv(zephran::THREADS_VARIABLE, "many");
        QCOMPARE(zephran::threadsToUse(), given);
        qunsetenv(zephran::THREADS_VARIABLE);
        QCOMPARE(zephran::threadsToUse(), given);
#endif
    }
};

QTEST_APPLESS_MAIN(TestCpus)
#include "tst_cpus.moc"
