/*
 * Draws a square clickable cell, a picture glyph over a hint text, and calls a stored function
 * when it is clicked. A left press sets the pressed flag, which paintEvent shows as a darker fill.
 * The release clears the flag and goes on to tap only if the pointer is still inside the cell.
 */
#include "ui/image/add_image_cell.h"

#include "i18n/s.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/colors.h"
#include "ui/theme/theme_helper.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zv {

namespace {

/// A framed picture with a sun and a hill, in the hint colour.
class ImageGlyph final : public QWidget
{
public:
    explicit ImageGlyph(int size, QWidget* parent) : QWidget(parent) { setFixedSize(size, size); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor color = ThemeHelper::currentTheme().hintColor;
        QPen pen(color, 1.8);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        // The inset keeps the 1.8 wide pen inside the widget and makes the frame wider than high:
        // at size 24 it is 20 by 16. The sun and hill are fractions of this frame, so they scale
        // with it.
        const QRectF frame = QRectF(rect()).adjusted(2, 4, -2, -4);
        p.drawRoundedRect(frame, 3, 3);
        const double r = frame.height() * 0.12;
        p.drawEllipse(QPointF(frame.right() - frame.width() * 0.28, frame.top() + frame.height() * 0.3), r,
                      r);
        QPainterPath hill;
        hill.moveTo(frame.left() + 2, frame.bottom() - 2);
        hill.lineTo(frame.left() + frame.width() * 0.38, frame.top() + frame.height() * 0.45);
        hill.lineTo(frame.left() + frame.width() * 0.62, frame.bottom() - frame.height() * 0.25);
        hill.lineTo(frame.left() + frame.width() * 0.74, frame.bottom() - frame.height() * 0.38);
        hill.lineTo(frame.right() - 2, frame.bottom() - 2);
        p.drawPath(hill);
    }
};

} // namespace

AddImageCell::AddImageCell(int size, int corner, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_corner(corner), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("addImageCell"));
    setFixedSize(size, size);
    setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    // Cells below 100 use tighter values, a gap of 2 and a glyph of 24; from 100 on they are 6 and
    // 32.
    column->setSpacing(size < 100 ? 2 : 6);
    column->addStretch();
    column->addWidget(new ImageGlyph(size < 100 ? 24 : 32, this), 0, Qt::AlignHCenter);
    auto* label = new PlainLabel(S::bill_image_by_gallery(), this);
    label->setObjectName(QStringLiteral("addImageText"));
    label->setAlignment(Qt::AlignCenter);
    applyTextStyle(label, buildHintTextStyle());
    column->addWidget(label);
    column->addStretch();
}

void AddImageCell::tap()
{
    if (m_onTap)
        m_onTap();
}

void AddImageCell::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ThemeData& theme = ThemeHelper::currentTheme();
    QColor fill = theme.cardColor;
    if (m_pressed)
        fill = fill.darker(108);
    p.setPen(QPen(withOpacity(theme.hintColor, 0.2), 1));
    p.setBrush(fill);
    // Half a pixel in on each side puts the 1 wide border on whole pixels; on the bare rectangle
    // its outer half would be cut off.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_corner, m_corner);
}

void AddImageCell::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
    }
    event->accept();
}

void AddImageCell::mouseReleaseEvent(QMouseEvent* event)
{
    // Read and cleared in one step, so the dark fill ends on any release. Dragging out of the cell
    // before letting go cancels the click.
    const bool wasPressed = std::exchange(m_pressed, false);
    update();
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tap();
}

} // namespace zv
