/*
 * Sizes and paints one sheet-header button from its `ActionItem`. The constructor either hosts the
 * item's own child view or leaves text and icon to be painted by hand, and `sizeHint` and
 * `paintEvent` choose between the two by testing `m_child`. `contentSize` measures the label with
 * `labelFont`, `sizeHint` adds padding and a minimum, and `paintEvent` centres that same content,
 * so measuring and drawing must change together.
 */
#include "ui/kit/sheet/list_sheet_action_button.h"

#include "ui/theme/font_configs.h"
#include "ui/theme/theme_helper.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace zv {

namespace {

// Recolours an icon through its alpha: SourceIn keeps the icon's coverage and replaces its
// colours. `pm.rect()` counts device pixels, for example 40 by 40 for size 20 at a ratio of 2,
// while the painter works in logical units, so the fill reaches past the edge and is clipped.
QPixmap tinted(const QIcon& icon, int size, qreal dpr, const QColor& color)
{
    QPixmap pm = icon.pixmap(QSize(size, size), dpr);
    if (pm.isNull())
        return pm;
    QPainter p(&pm);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(pm.rect(), color);
    return pm;
}

} // namespace

ListSheetActionButton::ListSheetActionButton(ActionItem item, QWidget* parent)
    : QAbstractButton(parent), m_item(std::move(item))
{
    setObjectName(QStringLiteral("ListSheetActionButton"));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A button drawn by its child taps the same way as one with a text.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_item.onTap)
            m_item.onTap();
    });
    if (m_item.child) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_child = m_item.child(this);
        // The item's builder may return null; the button then measures and paints itself, since
        // the other methods test `m_child` and not `m_item.child`.
        if (m_child)
            layout->addWidget(m_child);
        setFocusPolicy(Qt::NoFocus);
        return;
    }
    if (m_item.text)
        setText(*m_item.text);
    const bool iconOnly = m_item.icon && !m_item.text;
    const bool textOnly = m_item.text && !m_item.icon;
    // With both icon and text the semantics label is not applied, and the button's text serves as
    // its accessible name.
    if ((iconOnly || textOnly) && m_item.semanticsLabel)
        setAccessibleName(*m_item.semanticsLabel);
}

QColor ListSheetActionButton::labelColor() const
{
    const ThemeData& t = ThemeHelper::currentTheme();
    return m_item.useSecondaryColor ? t.scheme.secondary : t.bodyMedium.color;
}

QFont ListSheetActionButton::labelFont() const
{
    const ThemeData& t = ThemeHelper::currentTheme();
    const bool textOnly = m_item.text && !m_item.icon;
    const TextStyle style = textOnly && m_item.textStyle ? *m_item.textStyle : t.bodyMedium;
    QFont f = FontConfigs::font(style.size);
    // Icon and text: bold, except the plain text that comes first.
    const bool plain = m_item.icon && m_item.textFirst;
    // The item's own `textStyle` is used for text-only buttons and contributes just its size:
    // without an icon `plain` is false, so the weight becomes bold.
    f.setWeight(plain ? QFont::Weight(style.weight) : QFont::Bold);
    return f;
}

QSize ListSheetActionButton::minimumBox() const
{
    if (m_child)
        return {0, 0};
    return m_item.text ? kMinTextSize : kMinIconSize;
}

QSize ListSheetActionButton::contentSize() const
{
    int w = 0;
    int h = 0;
    if (m_item.text) {
        const QFontMetrics fm(labelFont());
        w += fm.horizontalAdvance(*m_item.text);
        h = fm.height();
    }
    if (m_item.icon) {
        w += kIconSize + (m_item.text ? kGap : 0);
        h = qMax(h, kIconSize);
    }
    return {w, h};
}

QSize ListSheetActionButton::sizeHint() const
{
    if (m_child)
        return m_child->sizeHint();
    const QSize content = contentSize();
    const QSize min = minimumBox();
    // Text 60 wide with an icon gives 20 + 2 + 60 = 82, and 98 with padding; text alone 40 wide
    // gives 56 and is raised to 64.
    return {qMax(min.width(), content.width() + 2 * kPaddingH), qMax(min.height(), content.height())};
}

void ListSheetActionButton::paintEvent(QPaintEvent*)
{
    if (m_child)
        return;
    const ThemeData& t = ThemeHelper::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inward keeps the whole 1-wide outline inside the widget; on the bare edge its
    // outer half would be cut off.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, kCorner, kCorner);
    const QColor label = labelColor();
    if (isDown() || underMouse()) {
        QColor shade = label;
        shade.setAlphaF(isDown() ? 0.12 : 0.06);
        p.fillPath(shape, shade);
    }
    if (!m_item.noBorder) {
        p.setPen(QPen(t.outlinedButtonBorder, 1));
        p.drawPath(shape);
    }

    const QSize content = contentSize();
    int x = (width() - content.width()) / 2;
    const int midY = height() / 2;
    const QPixmap icon =
        m_item.icon ? tinted(*m_item.icon, kIconSize, devicePixelRatioF(), label) : QPixmap();
    auto drawIcon = [&] {
        if (!icon.isNull())
            p.drawPixmap(QRect(x, midY - kIconSize / 2, kIconSize, kIconSize), icon);
        // x moves on even when the pixmap is null, because `contentSize` has counted the icon's
        // space.
        x += kIconSize;
    };
    auto drawText = [&] {
        const QFontMetrics fm(labelFont());
        const int w = fm.horizontalAdvance(*m_item.text);
        p.setFont(labelFont());
        p.setPen(label);
        p.drawText(QRect(x, 0, w, height()), Qt::AlignVCenter | Qt::AlignLeft, *m_item.text);
        x += w;
    };
    if (m_item.icon && m_item.text) {
        if (m_item.textFirst) {
            drawText();
            x += kGap;
            drawIcon();
        } else {
            drawIcon();
            x += kGap;
            drawText();
        }
    } else if (m_item.icon) {
        drawIcon();
    } else if (m_item.text) {
        drawText();
    }
}

} // namespace zv
