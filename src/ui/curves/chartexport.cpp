// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/curves/chartexport.h"

#include "ui/curves/timeplot.h"
#include "ui/widgets/palettes.h"
#include "ui/widgets/qttext.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace zephran::ui {

namespace {

// Why a file could not be written, in the system's words.
Outcome fileFailed(const QFileDevice& file) {
    const QString why = file.errorString();
    return Outcome::failed(why.isEmpty() ? "the file could not be written" : toUtf8(why));
}

} // namespace

QWidget* pictureSurface(QWidget* window) {
    auto* picture = new QWidget(window);
    picture->setObjectName("picture");
    picture->setAutoFillBackground(true);
    setColour(picture, QPalette::Window, Qt::white);
    setColour(picture, QPalette::WindowText, INK);
    return picture;
}

QPushButton* windowButton(QWidget* window, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, window);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QAction* copyPictureAction(QWidget* window) {
    auto* copy = new QAction("Copy picture", window);
    copy->setObjectName("copyAction");
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    copy->setShortcutContext(Qt::WindowShortcut);
    window->addAction(copy);
    return copy;
}

QString exportFolder(const QString& chosen) {
    if (!chosen.isEmpty())
        return chosen;
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return docs.isEmpty() ? QDir::homePath() : docs;
}

const ExportSize& exportSize(int index) {
    static const ExportSize sizes[EXPORTSIZES] = {
        {"as in the window", {}, 0, 0},
        {"1600 x 1200 px", QSize(1600, 1200), 0, 0},
        // The text width of an A4 page with margins of 25 mm, a report's column.
        {"160 mm, 300 dpi", {}, 160, 300},
    };
    return sizes[std::clamp(index, 0, EXPORTSIZES - 1)];
}

ExportPlan exportPlan(const ExportSize& size, const QSize& onScreen, int least,
                      const std::function<int(int)>& leastHeight, double ratio) {
    ExportPlan plan;
    plan.dpi = size.dpi;
    if (!size.layout.isEmpty()) {
        plan.layout = size.layout.expandedTo(QSize(least, leastHeight(size.layout.width())));
        plan.pixels = plan.layout;
        return plan;
    }
    if (size.widthMm > 0) {
        // Laid out a quarter wider than the width that sets the text at its own size on paper
        // (the text four fifths of it there, as a figure's is), or at the least the picture
        // needs, and drawn to the pixels.
        const int pixels = static_cast<int>(std::lround(size.widthMm / 25.4 * size.dpi));
        const int width =
            std::max(least, static_cast<int>(std::lround(size.widthMm / 25.4 * 96 * 1.25)));
        const int height = std::max(
            leastHeight(width),
            static_cast<int>(std::lround(double(width) * onScreen.height() / onScreen.width())));
        plan.layout = QSize(width, height);
        plan.scale = double(pixels) / width;
        plan.pixels = QSize(pixels, static_cast<int>(std::lround(height * plan.scale)));
        return plan;
    }
    plan.layout = onScreen;
    plan.scale = ratio;
    plan.pixels = (QSizeF(onScreen) * ratio).toSize();
    return plan;
}

void drawSvg(QIODevice* out, QWidget* picture, const ExportPlan& plan, const QString& title,
             const QString& description) {
    QSvgGenerator svg;
    svg.setOutputDevice(out);
    // The text at the size it has in the layout: the drawing's units are the screen's pixels,
    // the drawing as large on paper as the plan's pixels at its resolution.
    const int dpi = picture->logicalDpiX();
    svg.setResolution(dpi);
    svg.setSize(plan.dpi > 0 ? (QSizeF(plan.pixels) * (dpi / plan.dpi)).toSize() : plan.layout);
    svg.setViewBox(QRect(QPoint(0, 0), plan.layout));
    svg.setTitle(title);
    svg.setDescription(description);
    QPainter painter(&svg);
    picture->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
}

QImage imageOf(QWidget* picture, const ExportPlan& plan) {
    QImage image(plan.pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(plan.scale);
    image.fill(picture->palette().color(QPalette::Window));
    if (plan.dpi > 0) {
        const int perMetre = static_cast<int>(std::lround(plan.dpi / 0.0254));
        image.setDotsPerMeterX(perMetre);
        image.setDotsPerMeterY(perMetre);
    }
    picture->render(&image, QPoint(), QRegion(),
                    QWidget::DrawWindowBackground | QWidget::DrawChildren);
    // Its pixels are the picture's: placed elsewhere, it is that many pixels across.
    image.setDevicePixelRatio(1);
    return image;
}

void drawSvg(QIODevice* out, QWidget* picture, const QString& title, const QString& description) {
    QSvgGenerator svg;
    svg.setOutputDevice(out);
    svg.setResolution(picture->logicalDpiX());
    svg.setSize(picture->size());
    svg.setViewBox(QRect(QPoint(0, 0), picture->size()));
    svg.setTitle(title);
    svg.setDescription(description);
    QPainter painter(&svg);
    picture->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
}

Outcome writeWhole(const QString& path, QByteArrayView bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fileFailed(file);
    const auto abandon = [&file] {
        const Outcome failed = fileFailed(file);
        file.cancelWriting();
        return failed;
    };
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return abandon();
        done += n;
    }
    // What the file's buffer took may fail only as it goes to the system, and commit() would
    // still put the file in place: the file's own error tells.
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return abandon();
    return file.commit() ? Outcome::done() : fileFailed(file);
}

Outcome writePng(const QString& path, const QByteArray& png) {
    if (png.isEmpty())
        return Outcome::failed("the picture could not be encoded as PNG");
    return writeWhole(path, png);
}

QByteArray pngBytesOf(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return png;
}

QByteArray svgBytesOf(QWidget* picture, const QString& title, const QString& description) {
    QByteArray svg;
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    // The generator writes these as they are: escaped here, so that a typed "&" or "<" stays
    // text.
    drawSvg(&buffer, picture, title.toHtmlEscaped(), description.toHtmlEscaped());
    return svg;
}

QByteArray svgBytesOf(QWidget* picture, const ExportPlan& plan, const QString& title,
                      const QString& description) {
    QByteArray svg;
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    drawSvg(&buffer, picture, plan, title.toHtmlEscaped(), description.toHtmlEscaped());
    return svg;
}

QString chooseExportPath(QWidget* window, const QString& caption, const QString& suggested,
                         const QString& filter, const QString& suffix) {
    QFileDialog dialog(window, caption, suggested, filter);
    dialog.setObjectName("exportDialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog adds the suffix to a name typed without it before it asks whether an existing
    // file is to be replaced: so the question comes for that file too.
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void warnIfNotWritten(QWidget* window, const QString& path, const Outcome& written) {
    if (!written.ok())
        QMessageBox::warning(window, window->windowTitle(),
                             "The file could not be written:\n" + QDir::toNativeSeparators(path) +
                                 "\n\n" + fromUtf8(written.reason()));
}

} // namespace zephran::ui
