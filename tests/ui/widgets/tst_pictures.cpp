// SPDX-License-Identifier: GPL-3.0-or-later
// The compiled-in pictures against the files in resources/ they are made from: the city
// illustration is the GIF's frame and every window icon its PNG, pixel for pixel, in the very
// pixmap form the windows had when they decoded the files at start-up.

#include "ui/widgets/picturebox.h"
#include "ui/widgets/pictures.h"
#include "ui/windows/frmstart.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <map>

using namespace zephran::ui;

namespace {

const QString resources = QStringLiteral(ZEPHRAN_RESOURCES_DIR);

QImage decoded(const QString& file) {
    QImageReader reader(file);
    const QImage image = reader.read();
    if (image.isNull())
        qFatal("cannot read %s: %s", qPrintable(file), qPrintable(reader.errorString()));
    return image;
}

// Empty when the two images are the same size, format and pixels; else the first difference.
QString firstDifference(const QImage& got, const QImage& want) {
    if (got.size() != want.size())
        return QStringLiteral("size %1 x %2, want %3 x %4")
            .arg(got.width())
            .arg(got.height())
            .arg(want.width())
            .arg(want.height());
    if (got.format() != want.format())
        return QStringLiteral("format %1, want %2").arg(got.format()).arg(want.format());
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if (got.pixel(x, y) != want.pixel(x, y))
                return QStringLiteral("pixel (%1, %2) is %3, want %4")
                    .arg(x)
                    .arg(y)
                    .arg(got.pixel(x, y), 8, 16, QChar(u'0'))
                    .arg(want.pixel(x, y), 8, 16, QChar(u'0'));
    return QString();
}

// What a window held when it loaded the file itself: the decoded file made into a pixmap.
QImage asPixmapOfFile(const QString& file) { return QPixmap::fromImage(decoded(file)).toImage(); }

// Every icon file: <name>.png (32 x 32), <name>-16.png, <name>-48.png.
std::map<QString, QList<QString>> iconFiles() {
    std::map<QString, QList<QString>> files;
    const QRegularExpression sized(QStringLiteral("-(16|48)$"));
    const QDir icons(resources + QStringLiteral("/icons"));
    for (const QString& file : icons.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        QString name = file.chopped(4);
        name.remove(sized);
        files[name].append(icons.filePath(file));
    }
    return files;
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT
private slots:
    void cityIsTheGifFrame();
    void startWindowShowsTheGifFrame();
    void iconSizeIsItsFile_data();
    void iconSizeIsItsFile();
    void everyIconFileIsCompiledIn();
    void unknownIconIsEmpty();
};

void TestPictures::cityIsTheGifFrame() {
    const QString gif = resources + QStringLiteral("/images/city.gif");
    const QImage city = cityPicture().toImage();
    // The same pixmap as the file made, format and bytes...
    QCOMPARE(firstDifference(city, asPixmapOfFile(gif)), QString());
    // ...and the same colours as the frame the GIF decoder gives, whatever form it takes.
    QCOMPARE(firstDifference(city.convertToFormat(QImage::Format_ARGB32),
                             decoded(gif).convertToFormat(QImage::Format_ARGB32)),
             QString());
}

void TestPictures::startWindowShowsTheGifFrame() {
    const QImage frame = decoded(resources + QStringLiteral("/images/city.gif"))
                             .convertToFormat(QImage::Format_RGB32);
    FRMSTART start;
    auto* picture = start.findChild<PictureBox*>(QStringLiteral("Picture1"));
    QVERIFY(picture);
    const QImage shown = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(firstDifference(shown.copy(frame.rect()), frame), QString());
}

void TestPictures::iconSizeIsItsFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    for (const auto& [name, files] : iconFiles())
        for (const QString& file : files)
            QTest::newRow(qPrintable(QFileInfo(file).fileName())) << name << file;
}

void TestPictures::iconSizeIsItsFile() {
    QFETCH(QString, name);
    QFETCH(QString, file);
    const QImage want = asPixmapOfFile(file);
    const QImage got = iconFor(name).pixmap(want.size()).toImage();
    QCOMPARE(firstDifference(got, want), QString());
}

void TestPictures::everyIconFileIsCompiledIn() {
    const auto files = iconFiles();
    for (const char* window : {"frmstart", "frmsource", "frmaboutme", "frmhelp", "frmendme"})
        QVERIFY2(files.count(QString::fromLatin1(window)), window);
    for (const auto& [name, paths] : files) {
        QList<QSize> sizes;
        for (const QString& path : paths)
            sizes.append(decoded(path).size());
        QList<QSize> got = iconFor(name).availableSizes();
        const auto bySize = [](QSize a, QSize b) { return a.width() < b.width(); };
        std::sort(sizes.begin(), sizes.end(), bySize);
        std::sort(got.begin(), got.end(), bySize);
        QCOMPARE(got, sizes);
    }
}

void TestPictures::unknownIconIsEmpty() {
    QVERIFY(iconFor(QStringLiteral("nosuchwindow")).isNull());
    QVERIFY(iconFor(QString()).isNull());
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
