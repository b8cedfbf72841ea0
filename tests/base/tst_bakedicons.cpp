// The standard icons drawn at build time against the style's own: the same
// pixels and sizes in every mode, and the style's icon wherever the build's
// pictures do not apply.

#include "base/BakedIcons.h"
#include "base/DialogStyle.h"

#include <QApplication>
#include <QImage>
#include <QColorSpace>
#include <QStyleFactory>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace {

// The pixels an icon paints at size. A picture file's colour space is left
// out: painting does not use it, and the build keeps only the pixels.
QImage picture(const QIcon &icon, int size, QIcon::Mode mode, QIcon::State state)
{
    QImage image = icon.pixmap(QSize(size, size), mode, state)
                       .toImage()
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.setColorSpace(QColorSpace());
    return image;
}

} // namespace

class TestBakedIcons : public QObject
{
    Q_OBJECT

private slots:
    void sameAsTheStyle_data();
    void sameAsTheStyle();
    void styleIconWhereNotBaked();
};

void TestBakedIcons::sameAsTheStyle_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("state");
    const QList<QPair<const char *, QIcon::Mode>> modes = {{"normal", QIcon::Normal},
                                                            {"disabled", QIcon::Disabled},
                                                            {"active", QIcon::Active},
                                                            {"selected", QIcon::Selected}};
    // Every size baked, one between them, one above them (the style's
    // largest picture) and the On state, which is never baked.
    QList<int> sizes(std::begin(kBakedIconSizes), std::end(kBakedIconSizes));
    sizes << 20 << 100;
    for (const QStyle::StandardPixmap kind : kBakedIconKinds) {
        for (const int size : sizes) {
            for (const auto &mode : modes)
                QTest::addRow("kind %d, %d px, %s", int(kind), size, mode.first)
                    << int(kind) << size << int(mode.second) << int(QIcon::Off);
        }
        QTest::addRow("kind %d, 24 px, on", int(kind))
            << int(kind) << 24 << int(QIcon::Normal) << int(QIcon::On);
    }
}

void TestBakedIcons::sameAsTheStyle()
{
    QFETCH(int, kind);
    QFETCH(int, size);
    QFETCH(int, mode);
    QFETCH(int, state);
    QStyle *style = QApplication::style();
    const auto pixmapKind = QStyle::StandardPixmap(kind);
    const QIcon baked = bakedStandardIcon(style, pixmapKind);
    // The build drew them with this Qt's style on this platform: they apply.
    QVERIFY(!baked.isNull());
    const QIcon own = style->standardIcon(pixmapKind);
    const auto m = QIcon::Mode(mode);
    const auto s = QIcon::State(state);
    QCOMPARE(baked.actualSize(QSize(size, size), m, s), own.actualSize(QSize(size, size), m, s));
    const QImage expected = picture(own, size, m, s);
    QVERIFY(!expected.isNull());
    QCOMPARE(picture(baked, size, m, s), expected);

    // What the windows call gives the same.
    QWidget widget;
    QCOMPARE(picture(standardIcon(&widget, pixmapKind), size, m, s), expected);
}

void TestBakedIcons::styleIconWhereNotBaked()
{
    QStyle *style = QApplication::style();
    // A kind the build did not draw.
    QVERIFY(bakedStandardIcon(style, QStyle::SP_TrashIcon).isNull());
    // Another style than the one the pictures came from.
    const std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    QVERIFY(windows);
    QVERIFY(bakedStandardIcon(windows.get(), QStyle::SP_DialogOkButton).isNull());
    QVERIFY(bakedStandardIcon(nullptr, QStyle::SP_DialogOkButton).isNull());
    // A desktop icon theme in use: the style would look there first.
    QIcon::setThemeName(QStringLiteral("hicolor"));
    const bool themed = bakedStandardIcon(style, QStyle::SP_DialogOkButton).isNull();
    QIcon::setThemeName(QString());
    QVERIFY(themed);
    QVERIFY(!bakedStandardIcon(style, QStyle::SP_DialogOkButton).isNull());
}

QTEST_MAIN(TestBakedIcons)
#include "tst_bakedicons.moc"
