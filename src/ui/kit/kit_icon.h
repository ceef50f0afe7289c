#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace zv {

/// The kit's own line icons, drawn on demand in any colour: the app bar's
/// back and close controls, the refresh and add buttons, and the app-bar
/// action pictures ("assets/icons/ic_appbar_add.png" and its siblings),
/// which callers name by their asset path.
class KitIcon final
{
public:
    KitIcon() = delete;

    enum class Kind
    {
        None,
        Back,
        Close,
        Add,
        Refresh,
        More,
        Filter,
        Calendar,
        Stat,
        Drawer,
        Search,
        /// A framed picture: what an image stands for while it is not there.
        Picture,
        /// A cracked picture: an image that could not be had.
        BrokenImage,
        /// An open eye: look at something before committing to it.
        Eye,
        /// A tick: confirm, save.
        Check,
    };

    /// The icon drawn in `color` at `size` logical pixels.
    static QPixmap pixmap(Kind kind, const QColor& color, int size = 24, qreal devicePixelRatio = 1.0);
    static QIcon icon(Kind kind, const QColor& color, int size = 24);
    /// The kind an asset path stands for ("assets/icons/ic_appbar_add.png"
    /// is Add); None for a path the kit does not draw.
    static Kind fromAsset(const QString& assetPath);
    /// The asset drawn in `color`: an image found under the resource path
    /// ":/" + path, tinted, else the kit's own drawing; a null pixmap when
    /// neither exists.
    static QPixmap assetPixmap(const QString& assetPath, const QColor& color, int size = 24);

private:
    static QPixmap drawn(Kind kind, const QColor& color, int size, qreal dpr);
};

} // namespace zv
