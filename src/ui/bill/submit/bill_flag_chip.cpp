/*
 * Paints a flag over an otherwise unlabelled action chip, with its colour taken from the entry's
 * flag bits. The colour is looked up during painting and not stored, so a change of the bits needs
 * no more than a repaint.
 */
#include "ui/bill/submit/bill_flag_chip.h"

#include "i18n/s.h"
#include "ui/bill/submit/bill_editor_state.h"
#include "ui/theme/theme_helper.h"

#include <QPainter>
#include <QPainterPath>

namespace zv {

BillFlagChip::BillFlagChip(BillEditorState& entry, const QMargins& margin, std::function<void()> onTap,
                           QWidget* parent)
    : AddBillActionChip(Params{true, QString(), S::bill_flag_title(), S::bill_flag_title(), margin},
                        std::move(onTap), parent),
      m_entry(entry)
{
    setObjectName(QStringLiteral("flag_chip"));
    connect(&m_entry, &BillEditorState::billFlagChanged, this, [this] { update(); });
}

QColor BillFlagChip::flagColor() const
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    return m_entry.billFlag() != 0 ? theme.scheme.secondary : theme.hintColor;
}

void BillFlagChip::paintEvent(QPaintEvent* event)
{
    // The base paints first, so that the flag ends up on top.
    AddBillActionChip::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect box = chipRect();
    const double s = kIconSize;
    const QPointF origin(box.center().x() - s / 2, box.center().y() - s / 2);
    // From here on the drawing is in fractions of the icon size, measured from the icon's top left
    // corner.
    p.translate(origin);
    p.setPen(QPen(flagColor(), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The pole and a rounded banner.
    p.drawLine(QPointF(s * 0.25, s * 0.12), QPointF(s * 0.25, s * 0.9));
    QPainterPath banner;
    banner.moveTo(s * 0.25, s * 0.15);
    banner.cubicTo(s * 0.45, s * 0.05, s * 0.6, s * 0.25, s * 0.8, s * 0.15);
    banner.lineTo(s * 0.8, s * 0.55);
    // The lower edge is the upper wave run backwards and 0.4 lower, which gives the banner an even
    // height.
    banner.cubicTo(s * 0.6, s * 0.65, s * 0.45, s * 0.45, s * 0.25, s * 0.55);
    QColor fill = flagColor();
    fill.setAlphaF(0.85);
    p.setBrush(fill);
    p.drawPath(banner);
}

} // namespace zv
