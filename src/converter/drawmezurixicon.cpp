// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the converter's icon at each of its sizes into PNG files, run by the build, which then
// compiles them into pixel arrays (resources/picturetool.cmake): the program shows its icon
// without drawing it at start-up.
//
//   drawmezurixicon <folder>     writes <folder>/mezurix-<size>.png for every size
#include <QDir>
#include <QGuiApplication>

#include <cstdio>

#include "converter/mezurixicon.h"

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: drawmezurixicon <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "drawmezurixicon: cannot make %s\n", argv[1]);
        return 1;
    }
    for (int size : mezurix::kMezurixIconSizes) {
        const QString file = folder.filePath(QStringLiteral("mezurix-%1.png").arg(size));
        if (!mezurix::drawMezurixTile(size).save(file)) {
            std::fprintf(stderr, "drawmezurixicon: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
