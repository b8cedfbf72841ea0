#include "base/BakedIcons.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStyleOption>

#include <cstring>
#include <memory>

namespace {

struct Picture
{
    int side = 0;
    const uchar *pixels = nullptr;
};

// An icon over the baked pictures of one kind. The sizes baked come from
// them, in the way QIcon's own engine serves a picture file: Normal as drawn,
// any other mode made from it by the application's style. Everything else is
// asked of the style's own icon, made on first need.
class BakedIconEngine : public QIconEngine
{
public:
    BakedIconEngine(const QStyle *style, QStyle::StandardPixmap kind,
                    QHash<int, Picture> pictures)
        : m_style(const_cast<QStyle *>(style)), m_kind(kind), m_pictures(std::move(pictures))
    {
    }

    QIconEngine *clone() const override
    {
        return new BakedIconEngine(m_style.data(), m_kind, m_pictures);
    }

    QString key() const override { return QStringLiteral("BakedIconEngine"); }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        if (baked(size, state))
            return QSize(m_pictures.value(size.width()).side, m_pictures.value(size.width()).side);
        return styleIcon().actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return styleIcon().availableSizes(mode, state);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        if (!baked(size, state))
            return styleIcon().pixmap(size, mode, state);
        const QPixmap normal = normalPixmap(size.width());
        if (mode == QIcon::Normal)
            return normal;
        // As QIcon's engine makes the other modes of a picture: through the
        // application's style, with the application's palette.
        const QPalette palette = QGuiApplication::palette();
        const QString key = QStringLiteral("%1/%2/%3").arg(size.width()).arg(int(mode))
                                .arg(palette.cacheKey());
        const auto found = m_made.constFind(key);
        if (found != m_made.constEnd())
            return found.value();
        QStyleOption option;
        option.palette = palette;
        QPixmap made = QApplication::style()->generatedIconPixmap(mode, normal, &option);
        if (made.isNull())
            made = normal;
        m_made.insert(key, made);
        return made;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

private:
    bool baked(const QSize &size, QIcon::State state) const
    {
        return state == QIcon::Off && size.width() == size.height()
               && m_pictures.contains(size.width());
    }

    QPixmap normalPixmap(int size)
    {
        QPixmap &pixmap = m_normal[size];
        if (pixmap.isNull()) {
            const Picture picture = m_pictures.value(size);
            const QImage image(picture.pixels, picture.side, picture.side, picture.side * 4,
                               QImage::Format_ARGB32_Premultiplied);
            pixmap = QPixmap::fromImage(image);
        }
        return pixmap;
    }

    QIcon styleIcon()
    {
        if (m_styleIcon.isNull()) {
            const QStyle *style = m_style ? m_style.data() : QApplication::style();
            m_styleIcon = style->standardIcon(m_kind);
        }
        return m_styleIcon;
    }

    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_kind;
    QHash<int, Picture> m_pictures;
    QHash<int, QPixmap> m_normal;
    QHash<QString, QPixmap> m_made;
    QIcon m_styleIcon;
};

// The style would use its own picture files: no icon theme of the desktop
// takes their place.
bool styleUsesItsOwnPictures()
{
    return !QGuiApplication::desktopSettingsAware() || QIcon::themeName().isEmpty();
}

} // namespace

QIcon bakedStandardIcon(const QStyle *style, QStyle::StandardPixmap kind)
{
    if (!style || std::strcmp(kBakedIconSet.qtVersion, qVersion()) != 0
        || style->name() != QLatin1String(kBakedIconSet.styleName) || !styleUsesItsOwnPictures())
        return QIcon();
    QHash<int, Picture> pictures;
    for (int i = 0; i < kBakedIconSet.count; ++i) {
        const BakedIconImage &image = kBakedIconSet.images[i];
        if (image.kind == int(kind))
            pictures.insert(image.size, Picture{image.side, image.pixels});
    }
    if (pictures.isEmpty())
        return QIcon();
    return QIcon(new BakedIconEngine(style, kind, std::move(pictures)));
}
