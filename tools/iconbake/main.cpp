// Writes the standard icons of base/BakedIcons.h, as the style of this Qt
// draws them, into a C++ source file that the program is built with.
//
// usage: brevant-iconbake OUTPUT.cpp   (run with QT_QPA_PLATFORM=offscreen)

#include "base/BakedIcons.h"

#include <QApplication>
#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QSaveFile>
#include <QStyle>

#include <cstdio>

namespace {

QByteArray cString(const QString &text)
{
    QByteArray out = "\"";
    for (const char c : text.toLatin1()) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: brevant-iconbake OUTPUT.cpp\n");
        return 2;
    }
    QStyle *style = QApplication::style();
    QByteArray pixels;
    QByteArray table;
    int count = 0;
    // By size, then kind: the pictures a window shows at start (its buttons
    // share one or two sizes) lie together in the program file, so that
    // reading them brings few of its pages into memory.
    for (const int size : kBakedIconSizes) {
        for (const QStyle::StandardPixmap kind : kBakedIconKinds) {
            const QIcon icon = style->standardIcon(kind);
            const QImage image = icon.pixmap(QSize(size, size))
                                     .toImage()
                                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            const int side = image.width();
            if (image.height() != side || side > size) {
                std::fprintf(stderr, "brevant-iconbake: icon %d gives %dx%d pixels at size %d\n",
                             int(kind), image.width(), image.height(), size);
                return 1;
            }
            const QByteArray name = "picture" + QByteArray::number(count);
            pixels += "alignas(4) const uchar " + name + "[] = {";
            for (int y = 0; y < side; ++y) {
                const uchar *row = image.constScanLine(y);
                for (int x = 0; x < side * 4; ++x) {
                    if ((y * side * 4 + x) % 24 == 0)
                        pixels += "\n   ";
                    pixels += ' ' + QByteArray::number(row[x]) + ',';
                }
            }
            pixels += "\n};\n";
            table += "    {" + QByteArray::number(int(kind)) + ", " + QByteArray::number(size)
                     + ", " + QByteArray::number(side) + ", " + name + "},\n";
            ++count;
        }
    }
    QSaveFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "brevant-iconbake: %s\n", qPrintable(out.errorString()));
        return 1;
    }
    out.write("// Written by brevant-iconbake: do not edit.\n#include \"base/BakedIcons.h\"\n\n"
              "namespace {\n\n");
    out.write(pixels);
    out.write("\nconst BakedIconImage images[] = {\n" + table + "};\n\n} // namespace\n\n");
    out.write("const BakedIconSet kBakedIconSet = {" + cString(QString::fromLatin1(qVersion()))
              + ", " + cString(style->name()) + ", images, " + QByteArray::number(count)
              + "};\n");
    if (!out.commit()) {
        std::fprintf(stderr, "brevant-iconbake: %s\n", qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
