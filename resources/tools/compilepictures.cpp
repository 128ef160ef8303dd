// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the program's picture files into C++ arrays of their pixels, run by the build, so that
// the windows show their pictures without decoding a GIF or PNG file at start-up.
//
//   compilepictures <output.inc> <name>=<file>[@<size>] ...
//
// A drawing (SVG) is rendered at <size> x <size> pixels; a picture file is taken at its own size.
// Each picture is decoded once, here, and kept in the form a pixmap holds it in memory: 32-bit
// RGB when every pixel is opaque, premultiplied 32-bit ARGB otherwise (the two forms Qt's
// raster pixmaps use, so that a pixmap made from the array shares it instead of converting
// it). The output defines, for pictures.cpp, one array of 32-bit pixel words a picture and a
// table kCompiledPictures of {name, width, height, opaque, pixels} (src/common/compiledpicture.h).

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <cstdio>

namespace {

bool allOpaque(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    // A drawing is rendered by the SVG image plugin, which needs the GUI side of Qt.
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: compilepictures <output.inc> <name>=<file>[@<size>] ...\n");
        return 2;
    }

    QByteArray out;
    out += "// Made by resources/tools/compilepictures from the picture files; do not edit.\n";
    QByteArray table = "constexpr CompiledPicture kCompiledPictures[] = {\n";
    for (qsizetype i = 2; i < args.size(); ++i) {
        const qsizetype eq = args[i].indexOf(u'=');
        if (eq <= 0) {
            std::fprintf(stderr, "compilepictures: %s is not <name>=<file>\n", qPrintable(args[i]));
            return 2;
        }
        const QString name = args[i].left(eq);
        QString file = args[i].mid(eq + 1);
        int size = 0;
        if (const qsizetype at = file.lastIndexOf(u'@'); at > 0) {
            size = file.mid(at + 1).toInt();
            file.truncate(at);
            if (size <= 0) {
                std::fprintf(stderr, "compilepictures: %s: no size after @\n", qPrintable(file));
                return 2;
            }
        }
        QImageReader reader(file);
        if (size > 0)
            reader.setScaledSize(QSize(size, size));
        QImage image = reader.read();
        if (image.isNull()) {
            std::fprintf(stderr, "compilepictures: %s: %s\n", qPrintable(file),
                         qPrintable(reader.errorString()));
            return 1;
        }
        const bool opaque = allOpaque(image);
        image = image.convertToFormat(opaque ? QImage::Format_RGB32
                                             : QImage::Format_ARGB32_Premultiplied);

        const QByteArray array = "kPixels" + QByteArray::number(i - 2);
        out += "\n// " + file.toUtf8() + ", " + QByteArray::number(image.width()) + " x " +
               QByteArray::number(image.height()) + "\n";
        out += "alignas(16) constexpr quint32 " + array + "[] = {";
        int column = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                out += column++ % 8 == 0 ? "\n    " : " ";
                out += "0x" + QByteArray::number(line[x], 16).rightJustified(8, '0') + ",";
            }
        }
        out += "\n};\n";
        table += "    {\"" + name.toUtf8() + "\", " + QByteArray::number(image.width()) + ", " +
                 QByteArray::number(image.height()) + ", " + (opaque ? "true" : "false") + ", " +
                 array + "},\n";
    }
    table += "};\n";
    out += "\n" + table;

    QFile target(args[1]);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        target.write(out) != out.size()) {
        std::fprintf(stderr, "compilepictures: cannot write %s\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
