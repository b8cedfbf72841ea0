#pragma once

#include <QIcon>
#include <QStyle>
#include <QtGlobal>

// Standard icons of the style, drawn once at build time.
//
// A style makes a standard icon by decoding every picture size it has of it
// (16, 32 and 128 pixels, with Qt's image plugins probed for each file), when
// the icon is made, not when it is shown: the main window's ten icons alone
// cost about a fifth of the program's start. The build runs tools/iconbake,
// which asks the same style, in the same Qt, for each icon below at each size
// below and writes the pixels into the program; an icon made from them gives
// the same pixels for those sizes, in every mode, and asks the style itself
// for anything else (another size, the On state), so what a user sees does
// not change.

// The kinds baked: those of the main window and the OK and Cancel buttons of
// the dialogs.
inline constexpr QStyle::StandardPixmap kBakedIconKinds[] = {
    QStyle::SP_MessageBoxInformation, QStyle::SP_FileDialogDetailedView,
    QStyle::SP_DialogCloseButton,     QStyle::SP_FileIcon,
    QStyle::SP_DialogOpenButton,      QStyle::SP_ComputerIcon,
    QStyle::SP_FileDialogListView,    QStyle::SP_FileDialogContentsView,
    QStyle::SP_DialogSaveButton,      QStyle::SP_ArrowUp,
    QStyle::SP_DialogOkButton,        QStyle::SP_DialogCancelButton,
};

// The sizes baked, in pixels: a dialog button's icon (16), the step buttons'
// (24) and the corner buttons' (28), each also at twice the size for screens
// of device pixel ratio 2.
inline constexpr int kBakedIconSizes[] = {16, 24, 28, 32, 48, 56};

// The picture the style gives for one size: side x side pixels (a style does
// not enlarge its pictures, so side may be below size), ARGB32 premultiplied,
// rows without gaps.
struct BakedIconImage
{
    int kind;
    int size;
    int side;
    const uchar *pixels;
};

// What the build wrote (BakedIconPixels.cpp, generated): the Qt version and
// style name the pictures were drawn with, and the pictures.
struct BakedIconSet
{
    const char *qtVersion;
    const char *styleName;
    const BakedIconImage *images;
    int count;
};
extern const BakedIconSet kBakedIconSet;

// The icon of kind from the baked pictures, when they were drawn by style in
// the Qt the program runs with and the style would use its own pictures (no
// icon theme of the desktop in use); otherwise a null icon and the caller
// asks the style.
QIcon bakedStandardIcon(const QStyle *style, QStyle::StandardPixmap kind);
