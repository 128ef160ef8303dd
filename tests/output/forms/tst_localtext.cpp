// SPDX-License-Identifier: GPL-3.0-or-later
// The report's 8-bit text is the locale's own character set: the typed texts in the bytes
// of LC_CTYPE's code set, "?" for what it cannot hold. Locales with 8-bit sets are made for
// the test with localedef into a temporary folder (LOCPATH).

#include "output/forms/localtext.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <cstdlib>

using zephran::toLocalEightBit;

class TestLocalText : public QObject {
    Q_OBJECT
    QTemporaryDir locales_;
    QStringList made_;

private slots:
    void initTestCase() {
        for (const char* set : {"ISO-8859-1", "ISO-8859-15"}) {
            const QString name = QString("de_DE.") + set;
            if (QProcess::execute("localedef",
                                  {"-i", "de_DE", "-f", set, locales_.filePath(name)}) == 0)
                made_ << name;
        }
        qputenv("LOCPATH", locales_.path().toLocal8Bit());
    }
    void cleanupTestCase() {
        qunsetenv("LOCPATH");
        std::setlocale(LC_ALL, "C");
    }

    // clang-format off
    void encodes_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QByteArray>("local");
        QTest::newRow("Latin-1: degree sign") << "de_DE.ISO-8859-1" << QByteArray("10 \xc2\xb0" "C")
                                              << QByteArray("10 \xb0" "C");
        QTest::newRow("Latin-1: umlaut") << "de_DE.ISO-8859-1" << QByteArray("Pr\xc3\xbc" "f")
                                         << QByteArray("Pr\xfc" "f");
        QTest::newRow("Latin-1: euro sign cannot be held")
            << "de_DE.ISO-8859-1" << QByteArray("5 \xe2\x82\xac") << QByteArray("5 ?");
        QTest::newRow("Latin-9: euro sign") << "de_DE.ISO-8859-15"
                                            << QByteArray("5 \xe2\x82\xac") << QByteArray("5 \xa4");
        QTest::newRow("Latin-1: a character beyond the BMP")
            << "de_DE.ISO-8859-1" << QByteArray("a\xf0\x9f\x98\x80" "b") << QByteArray("a?b");
        QTest::newRow("Latin-1: bytes that are not UTF-8")
            << "de_DE.ISO-8859-1" << QByteArray("a\xff\xc3" "b") << QByteArray("a??b");
        QTest::newRow("Latin-1: cut at the end") << "de_DE.ISO-8859-1" << QByteArray("a\xe2\x82")
                                                 << QByteArray("a?");
        QTest::newRow("UTF-8 stays") << "C.UTF-8" << QByteArray("10 \xc2\xb0" "C \xe2\x82\xac")
                                     << QByteArray("10 \xc2\xb0" "C \xe2\x82\xac");
        QTest::newRow("C: ASCII only") << "C" << QByteArray("10 \xc2\xb0" "C")
                                       << QByteArray("10 ?C");
        QTest::newRow("plain ASCII") << "de_DE.ISO-8859-1" << QByteArray("1.4") << QByteArray("1.4");
        QTest::newRow("long text") << "de_DE.ISO-8859-1" << QByteArray(10000, 'x') + "\xc2\xb0"
                                   << QByteArray(10000, 'x') + "\xb0";
    }
    // clang-format on
    void encodes() {
        QFETCH(QString, locale);
        QFETCH(QByteArray, utf8);
        QFETCH(QByteArray, local);
        if (locale.startsWith("de_DE") && !made_.contains(locale))
            QSKIP("localedef could not make the locale");
        QVERIFY2(std::setlocale(LC_CTYPE, qPrintable(locale)), qPrintable(locale));
        QCOMPARE(QByteArray::fromStdString(toLocalEightBit(utf8.toStdString())), local);
    }
};

QTEST_APPLESS_MAIN(TestLocalText)
#include "tst_localtext.moc"
