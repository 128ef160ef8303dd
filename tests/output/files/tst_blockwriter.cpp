// SPDX-License-Identifier: GPL-3.0-or-later
// The parallel block writer on a table of its own: rows of different lengths, each formed
// from its number alone, so that any row put in the wrong place, formed twice or left out
// shows in the bytes.

#include "output/files/blockwriter.h"

#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace zephran;

namespace {

// Row i: its number and then (i mod 7) letters, so that rows differ in length and content.
std::string rowText(std::int64_t i) {
    std::string row = std::to_string(i) + ':';
    row.append(static_cast<std::size_t>(i % 7), char('a' + i % 26));
    row += "\r\n";
    return row;
}

char* formRows(std::int64_t first, std::int64_t end, char* out) {
    for (std::int64_t i = first; i < end; ++i) {
        const std::string row = rowText(i);
        std::memcpy(out, row.data(), row.size());
        out += row.size();
    }
    return out;
}

// The table formed one row after the other: the bytes every writing must give.
std::string oneAfterAnother(std::int64_t rows) {
    std::string all;
    for (std::int64_t i = 0; i < rows; ++i)
        all += rowText(i);
    return all;
}

// What a writing handed to take: its bytes, and each block's rows in the order taken.
struct Taken {
    std::string bytes;
    std::vector<std::pair<std::int64_t, std::int64_t>> blocks;
};

RowBlocks tableOf(std::int64_t rows, std::int64_t blockRows, Taken& taken) {
    RowBlocks table;
    table.rows = rows;
    table.blockRows = blockRows;
    table.rowRoom = rowText(rows).size() + 8; // no row is longer than the last one's number
    table.format = formRows;
    table.take = [&taken](const char* data, std::size_t size, std::int64_t first,
                          std::int64_t end) {
        taken.bytes.append(data, size);
        taken.blocks.emplace_back(first, end);
        return Outcome::done();
    };
    return table;
}

} // namespace

class TestBlockWriter : public QObject {
    Q_OBJECT
private slots:
    // clang-format off
    void sameBytesAsOneAfterAnother_data() {
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<qint64>("blockRows");
        QTest::addColumn<int>("threads");
        QTest::newRow("one thread, rows a multiple of the block") << qint64(1024) << qint64(256) << 1;
        QTest::newRow("one thread, a short last block") << qint64(1000) << qint64(256) << 1;
        QTest::newRow("two threads, a short last block") << qint64(1000) << qint64(256) << 2;
        QTest::newRow("four threads, blocks of one row") << qint64(301) << qint64(1) << 4;
        QTest::newRow("eight threads, blocks of seven") << qint64(5000) << qint64(7) << 8;
        QTest::newRow("three threads, a block larger than the table") << qint64(100) << qint64(256) << 3;
        QTest::newRow("more threads than blocks") << qint64(513) << qint64(256) << 16;
        QTest::newRow("one row") << qint64(1) << qint64(256) << 4;
        QTest::newRow("last block of one row") << qint64(257) << qint64(256) << 4;
        QTest::newRow("many blocks, many threads") << qint64(200000) << qint64(256) << 12;
    }
    // clang-format on
    void sameBytesAsOneAfterAnother() {
        QFETCH(qint64, rows);
        QFETCH(qint64, blockRows);
        QFETCH(int, threads);
        Taken taken;
        const Outcome outcome = writeInBlocks(tableOf(rows, blockRows, taken), threads);
        QVERIFY(outcome.ok());
        QCOMPARE(taken.bytes, oneAfterAnother(rows));
        // Every block once, in order, each of blockRows rows but the last.
        const std::int64_t blocks = (rows + blockRows - 1) / blockRows;
        QCOMPARE(qint64(taken.blocks.size()), blocks);
        for (std::int64_t b = 0; b < blocks; ++b) {
            QCOMPARE(taken.blocks[b].first, b * blockRows);
            QCOMPARE(taken.blocks[b].second, std::min<std::int64_t>(rows, (b + 1) * blockRows));
        }
    }

    void zeroRowsTakeNothing() {
        for (int threads : {1, 4}) {
            Taken taken;
            bool formed = false;
            RowBlocks table = tableOf(0, 256, taken);
            table.format = [&formed](std::int64_t first, std::int64_t end, char* out) {
                formed = true;
                return formRows(first, end, out);
            };
            QVERIFY(writeInBlocks(table, threads).ok());
            QVERIFY(!formed);
            QVERIFY(taken.blocks.empty());
        }
    }

    // Anything but done from take ends the writing with that very outcome: nothing is taken
    // after it, and what was taken before is the table's beginning.
    // clang-format off
    void takeEndsTheWriting_data() {
        QTest::addColumn<int>("threads");
        QTest::addColumn<qint64>("stopAt"); // the block whose take does not succeed
        QTest::addColumn<bool>("cancel");
        QTest::newRow("failed at the first block, one thread") << 1 << qint64(0) << false;
        QTest::newRow("failed at the first block, eight threads") << 8 << qint64(0) << false;
        QTest::newRow("failed half-way, four threads") << 4 << qint64(20) << false;
        QTest::newRow("failed at the last block, four threads") << 4 << qint64(39) << false;
        QTest::newRow("cancelled half-way, one thread") << 1 << qint64(20) << true;
        QTest::newRow("cancelled half-way, eight threads") << 8 << qint64(20) << true;
        QTest::newRow("cancelled at the last block, two threads") << 2 << qint64(39) << true;
    }
    // clang-format on
    void takeEndsTheWriting() {
        QFETCH(int, threads);
        QFETCH(qint64, stopAt);
        QFETCH(bool, cancel);
        const std::int64_t rows = 40 * 64 - 5, blockRows = 64; // 40 blocks, the last short
        Taken taken;
        RowBlocks table = tableOf(rows, blockRows, taken);
        table.take = [&](const char* data, std::size_t size, std::int64_t first, std::int64_t end) {
            taken.blocks.emplace_back(first, end);
            if (first / blockRows == stopAt)
                return cancel ? Outcome::cancelled() : Outcome::failed("No space left on device");
            taken.bytes.append(data, size);
            return Outcome::done();
        };
        const Outcome outcome = writeInBlocks(table, threads);
        QCOMPARE(outcome.kind(), cancel ? Outcome::Kind::Cancelled : Outcome::Kind::Failed);
        QCOMPARE(outcome.reason(), cancel ? std::string() : std::string("No space left on device"));
        QCOMPARE(qint64(taken.blocks.size()), stopAt + 1);
        QCOMPARE(taken.bytes, oneAfterAnother(stopAt * blockRows));
    }

    // The formers run at most two blocks a thread ahead of take, so the memory stays fixed
    // however long the table: no block is formed before the one 2 x threads before it was
    // taken. A slow take lets the formers run as far ahead as they may.
    void formersStayCloseBehindTake() {
        for (int threads : {1, 3, 8}) {
            const std::int64_t blockRows = 16, rows = 200 * blockRows;
            std::atomic<std::int64_t> takenBlocks{0};
            std::atomic<std::int64_t> farthestAhead{0};
            Taken taken;
            RowBlocks table = tableOf(rows, blockRows, taken);
            table.format = [&](std::int64_t first, std::int64_t end, char* out) {
                const std::int64_t ahead = first / blockRows - takenBlocks.load();
                std::int64_t seen = farthestAhead.load();
                while (ahead > seen && !farthestAhead.compare_exchange_weak(seen, ahead)) {
                }
                return formRows(first, end, out);
            };
            table.take = [&](const char* data, std::size_t size, std::int64_t first,
                             std::int64_t end) {
                if (first % (20 * blockRows) == 0)
                    QThread::msleep(5);
                taken.bytes.append(data, size);
                taken.blocks.emplace_back(first, end);
                ++takenBlocks;
                return Outcome::done();
            };
            QVERIFY(writeInBlocks(table, threads).ok());
            QCOMPARE(taken.bytes, oneAfterAnother(rows));
            QVERIFY2(farthestAhead.load() < 2 * threads,
                     qPrintable(QString("%1 threads formed a block %2 ahead of take")
                                    .arg(threads)
                                    .arg(farthestAhead.load())));
        }
    }

    // Formers slowed down (as on a machine busy with other work): the writer forms the
    // blocks it waits for itself, and the bytes stay those of one row after another.
    void writerFormsWhileFormersLag() {
        const std::int64_t blockRows = 16, rows = 40 * blockRows;
        const std::thread::id writer = std::this_thread::get_id();
        std::atomic<int> formedByWriter{0};
        Taken taken;
        RowBlocks table = tableOf(rows, blockRows, taken);
        table.format = [&](std::int64_t first, std::int64_t end, char* out) {
            if (std::this_thread::get_id() == writer)
                ++formedByWriter;
            else
                QThread::msleep(20);
            return formRows(first, end, out);
        };
        QVERIFY(writeInBlocks(table, 2).ok());
        QCOMPARE(taken.bytes, oneAfterAnother(rows));
        QVERIFY2(formedByWriter.load() > 20, qPrintable(QString::number(formedByWriter.load())));
    }
};

QTEST_GUILESS_MAIN(TestBlockWriter)
#include "tst_blockwriter.moc"
