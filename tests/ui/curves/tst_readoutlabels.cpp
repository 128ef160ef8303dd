// SPDX-License-Identifier: GPL-3.0-or-later
// The readouts' wrapped label: the height it gives for a width is a plain label's, after each
// change of what the height depends on (a remembered height that outlived its text would cut a
// figure short or leave a gap in the readout).

#include "ui/curves/readoutlabels.h"

#include <QtTest>

#include <functional>

using namespace zephran::ui;

class TestReadoutLabels : public QObject {
    Q_OBJECT
private slots:
    void heightsFollowEveryChange_data() {
        QTest::addColumn<std::function<void(QLabel*)>>("change");
        using Change = std::function<void(QLabel*)>;
        QTest::newRow("longer text") << Change([](QLabel* l) {
            l->setText(l->text() + " and a good deal more text, which takes further lines");
        });
        QTest::newRow("shorter text") << Change([](QLabel* l) { l->setText("1.000 min"); });
        QTest::newRow("larger font") << Change([](QLabel* l) {
            QFont f = l->font();
            f.setPointSizeF(f.pointSizeF() * 2);
            l->setFont(f);
        });
        QTest::newRow("no wrapping") << Change([](QLabel* l) { l->setWordWrap(false); });
        QTest::newRow("margin") << Change([](QLabel* l) { l->setMargin(9); });
        QTest::newRow("contents margins")
            << Change([](QLabel* l) { l->setContentsMargins(4, 12, 4, 12); });
        QTest::newRow("indent") << Change([](QLabel* l) { l->setIndent(40); });
        QTest::newRow("rich text") << Change([](QLabel* l) {
            l->setTextFormat(Qt::RichText);
            l->setText("<p>Time to the target,</p><p>5.900 bar abs</p>");
        });
    }
    void heightsFollowEveryChange() {
        QFETCH(std::function<void(QLabel*)>, change);
        WrappedLabel wrapped;
        QLabel plain;
        for (QLabel* l : {static_cast<QLabel*>(&wrapped), &plain}) {
            l->setWordWrap(true);
            l->setTextFormat(Qt::PlainText);
            l->setText("Time to the end pressure, from the start of the leak until the vessel "
                       "holds no more than the end pressure");
        }
        const int widths[] = {60, 120, 200, 330, 1000, 120};
        for (int w : widths)
            QCOMPARE(wrapped.heightForWidth(w), plain.heightForWidth(w));
        change(&wrapped);
        change(&plain);
        for (int w : widths)
            QCOMPARE(wrapped.heightForWidth(w), plain.heightForWidth(w));
    }
};

QTEST_MAIN(TestReadoutLabels)
#include "tst_readoutlabels.moc"
