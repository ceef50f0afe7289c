#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QPainter;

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
        // What a row stands for, drawn where its own picture is not there
        // (kit_icon_subjects.cpp).
        Cash,
        DebitCard,
        CreditCard,
        Wallet,
        PrepaidCard,
        Stocks,
        Funds,
        Investment,
        Bank,
        DebtLoan,
        Phone,
        Tablet,
        Laptop,
        Desktop,
        Watch,
        /// A laptop with a phone before it: the same data on every device.
        Devices,
        Receipt,
        Person,
        People,
        Lock,
        Book,
        Copy,
        Download,
        /// Numbered lines: in order.
        Ordered,
        /// A circled minus: taken off.
        Subtract,
        Edit,
        Alert,
        CheckCircle,
        Help,
        Infinity,
        /// A hash sign: a count.
        Count,
        Ticket,
        Coin,
        Cloud,
    };

    /// The icon drawn in `color` at `size` logical pixels.
    static QPixmap pixmap(Kind kind, const QColor& color, int size = 24, qreal devicePixelRatio = 1.0);
    static QIcon icon(Kind kind, const QColor& color, int size = 24);
    /// The kind an asset path or picture address stands for by its file
    /// name ("assets/icons/ic_appbar_add.png" is Add, a device picture of
    /// the resource host a device); None for a name the kit does not draw.
    static Kind fromAsset(const QString& assetPath);
    /// The asset drawn in `color`: an image found under the resource path
    /// ":/" + path, tinted, else the kit's own drawing; a null pixmap when
    /// neither exists.
    static QPixmap assetPixmap(const QString& assetPath, const QColor& color, int size = 24);

    /// Draws a subject icon (Cash and the kinds after it) on the 24 x 24
    /// grid with the painter's pen; false for any other kind.
    static bool drawSubject(QPainter& painter, Kind kind);

private:
    static QPixmap drawn(Kind kind, const QColor& color, int size, qreal dpr);
};

} // namespace zv
