/*
 * Draws one member of a chooser and reports taps on it. The cell itself paints the disc, the
 * placeholder figure and the name, while the picture and the selection mark are child widgets
 * lying above that painting. avatarRect() is the shared measure: painting, the children's geometry
 * and the room left for the name all follow from it. Mouse and keyboard both end in tap(), and the
 * selection is fixed at construction, so showing another state takes a new cell.
 */
#include "ui/book/member/book_member_for_choose.h"

#include "ui/kit/display/network_image_wrapper.h"
#include "ui/kit/display/two_line_text.h"
#include "ui/kit/kit_icon.h"
#include "ui/theme/theme_helper.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace zv {

namespace {

// The prefix test is case-sensitive, and a missing address counts as no web address.
bool isWebAddress(const std::optional<QString>& url)
{
    return url && (url->startsWith(QLatin1String("http://")) || url->startsWith(QLatin1String("https://")));
}

/// Drawn above the avatar picture: the selection's dark circle and check.
class CheckOverlay final : public QWidget
{
public:
    explicit CheckOverlay(QWidget* parent) : QWidget(parent)
    {
        // Clicks pass through to the cell beneath; without this the mark would take them and a
        // selected cell could not be tapped.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, BookMemberForChoose::kOverlayAlpha));
        p.drawEllipse(QRectF(rect()));
        const double s = width();
        // A 64-pixel avatar gets a 4-pixel line; below 32 pixels the width stays at 2 so the check
        // remains visible.
        QPen pen(Qt::white, std::max(2.0, s / 16), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        QPainterPath check;
        // The points are fractions of the side so the check scales with the avatar. At 64 pixels
        // it runs from about (19, 33) down to (29, 42) and up to (45, 24).
        check.moveTo(s * 0.30, s * 0.52);
        check.lineTo(s * 0.45, s * 0.66);
        check.lineTo(s * 0.71, s * 0.38);
        p.drawPath(check);
    }
};

} // namespace

BookMemberForChoose::BookMemberForChoose(BookMember member, bool selected,
                                         std::function<void(const BookMember&)> onTap, QWidget* parent)
    : QWidget(parent), m_member(std::move(member)), m_selected(selected), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("book_member_for_choose"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // A member without a name is announced by its id, although shownName() draws nothing for it.
    setAccessibleName(m_member.name.value_or(m_member.id));
    if (isWebAddress(m_member.avatar)) {
        m_image = new NetworkImageWrapper(*m_member.avatar, kAvatar, kAvatar, this);
        m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_image->setFallbackIcon(KitIcon::Kind::Person);
    }
    if (m_selected) {
        m_overlay = new CheckOverlay(this);
        // Siblings are stacked in order of creation; raising the mark keeps it above the picture
        // whatever is created before it.
        m_overlay->raise();
    }
}

int BookMemberForChoose::avatarSize() const
{
    // A cell 100 wide gives 64 and one 50 wide gives 50. The lower bound of 1 keeps the side
    // positive while the cell has no width yet.
    return std::max(1, std::min(kAvatar, width()));
}

QRect BookMemberForChoose::avatarRect() const
{
    const int s = avatarSize();
    return QRect((width() - s) / 2, 0, s, s);
}

QFont BookMemberForChoose::nameFont() const
{
    QFont f = font();
    f.setPixelSize(12);
    f.setBold(true);
    return f;
}

QString BookMemberForChoose::shownName() const
{
    const QString name = m_member.name.value_or(QString());
    const QFontMetrics fm(nameFont());
    const int lineWidth = std::max(0, width());
    if (fm.horizontalAdvance(name) <= lineWidth)
        return name;
    // A long name takes a second line where the cell has the height for it
    // (the filter's cells are twice as high as wide), broken between words,
    // before it is cut.
    if (height() - (avatarRect().bottom() + 1 + 2) < 2 * fm.height())
        return fm.elidedText(name, Qt::ElideRight, lineWidth);
    // Reached when two lines fit below the avatar. A cell 64 wide and 100 high has 100 - (63 + 1 +
    // 2) = 34 pixels left, enough for lines up to 17 high. The line break put in here is what
    // paintEvent() counts.
    return twoLineText(name, nameFont(), lineWidth).join(QLatin1Char('\n'));
}

QSize BookMemberForChoose::sizeHint() const
{
    // Asks for one line of name only; a second line appears when the layout gives the cell more
    // height than this.
    return QSize(kAvatar, kAvatar + 2 + QFontMetrics(nameFont()).height());
}

void BookMemberForChoose::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QRect r = avatarRect();
    if (m_image) {
        m_image->setGeometry(r);
        // A mask is in the picture's own coordinates, so it starts at 0, 0 and not at the avatar's
        // position. It doesn't follow the widget's size and has to be set again on each resize.
        m_image->setMask(QRegion(QRect(0, 0, r.width(), r.height()), QRegion::Ellipse));
    }
    if (m_overlay)
        m_overlay->setGeometry(r);
}

void BookMemberForChoose::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(kAvatarBackground));
    const QRect avatar = avatarRect();
    p.drawEllipse(QRectF(avatar));
    if (!m_image) {
        // Without a picture the member is a head and shoulders, not a blank disc.
        const int glyph = std::max(8, int(avatar.width() * 0.6));
        // At 64 pixels the figure is int(38.4) = 38 wide, and moving back by half of that from the
        // centre puts it in the middle of the disc.
        const QRect centre(avatar.center() - QPoint(glyph / 2, glyph / 2), QSize(glyph, glyph));
        p.drawPixmap(centre, KitIcon::pixmap(KitIcon::Kind::Person, ThemeHelper::currentTheme().hintColor,
                                             glyph, devicePixelRatioF()));
    }
    if (hasFocus()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ThemeHelper::currentTheme().scheme.secondary, 2));
        p.drawEllipse(QRectF(avatar).adjusted(1, 1, -1, -1));
    }
    p.setFont(nameFont());
    p.setPen(ThemeHelper::currentTheme().bodyMedium.color);
    const QString shown = shownName();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 before the gap of 2.
    // shownName() measures from the same top, so change both together. The height is one line more
    // than the number of breaks.
    const QRect name(0, avatar.bottom() + 1 + 2, width(),
                     int(shown.count(QLatin1Char('\n')) + 1) * QFontMetrics(nameFont()).height());
    p.drawText(name, Qt::AlignHCenter | Qt::AlignTop, shown);
}

void BookMemberForChoose::tap()
{
    if (m_onTap)
        m_onTap(m_member);
}

void BookMemberForChoose::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the cell does nothing, so a press can be called off by dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tap();
}

void BookMemberForChoose::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        tap();
        return;
    }
    // Other keys go to the base class, which lets them travel on to the parent, for example to
    // close a dialog with Escape.
    QWidget::keyPressEvent(event);
}

} // namespace zv
