// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A PDF file as its reader sees it, through poppler-utils: its text (in the order it was
// painted, blanks and line ends made single spaces), its number of pages, its pages rendered to
// PNG files, and how many pictures it holds.

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace zephran::test {

// Whether pdftotext, pdfinfo, pdftoppm and pdfimages are there (poppler-utils).
inline bool havePdfTools() {
    for (const char* tool : {"pdftotext", "pdfinfo", "pdftoppm", "pdfimages"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    return true;
}

inline QByteArray toolOutput(const QString& tool, const QStringList& args, int* code = nullptr) {
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(120000);
    if (code)
        *code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput();
}

// The text of the file, or of one page (from 1), with every run of blanks one space.
inline QString pdfText(const QString& path, int page = 0) {
    QStringList args{"-raw", "-enc", "UTF-8"};
    if (page > 0)
        args << "-f" << QString::number(page) << "-l" << QString::number(page);
    args << path << "-";
    QString t = QString::fromUtf8(toolOutput("pdftotext", args));
    return t.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")).trimmed();
}

// A text as pdfText gives it: every run of blanks one space.
inline QString spaced(QString t) {
    return t.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")).trimmed();
}

// A text without its blanks: a cell's text wrapped where Unicode allows a break without one
// (after "ethane:" in "ethane:0.09") is still found whole in the file's text taken the same way.
inline QString unspaced(QString t) { return t.remove(QRegularExpression(QStringLiteral("\\s+"))); }

// The number of pages pdfinfo reads; 0 when it cannot read the file.
inline int pdfPages(const QString& path) {
    const QString info = QString::fromUtf8(toolOutput("pdfinfo", {path}));
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("(?m)^Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The PDF's own page size in points, as pdfinfo reads it ("595.276 x 841.89 pts (A4)").
inline QString pdfPageSize(const QString& path) {
    const QString info = QString::fromUtf8(toolOutput("pdfinfo", {path}));
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("(?m)^Page size:\\s+(.*)$")).match(info);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// Every page rendered by pdftoppm at `dpi` into `dir`, as PNG files: their paths in page order.
inline QStringList renderedPages(const QString& path, const QString& dir, int dpi) {
    int code = -1;
    toolOutput("pdftoppm", {"-png", "-r", QString::number(dpi), path, QDir(dir).filePath("page")},
               &code);
    if (code != 0)
        return {};
    QStringList pages;
    for (const QString& f : QDir(dir).entryList({"page-*.png"}, QDir::Files, QDir::Name))
        pages << QDir(dir).filePath(f);
    return pages;
}

// The number of pictures (raster images) the file holds, as pdfimages lists them.
inline int pdfImageCount(const QString& path) {
    const QStringList lines =
        QString::fromUtf8(toolOutput("pdfimages", {"-list", path})).split('\n', Qt::SkipEmptyParts);
    return int(lines.size()) - 2; // less the two lines of the heading
}

} // namespace zephran::test
