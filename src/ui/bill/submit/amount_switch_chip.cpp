/*
 * Keeps a chip in step with one switch of the bill entry and, while that switch is off, with the
 * amount typed for it. Signals from the entry lead to rebuild, which reads the switch and the
 * amount through the subclass and passes fresh params to the base chip. Taps go the other way,
 * through onTap, and the chip changes only when the entry reports back. The constructor does not
 * call rebuild, since the readers are pure virtual until the subclass exists; watch makes the
 * first call.
 */
#include "ui/bill/submit/amount_switch_chip.h"

#include "core/format_money.h"
#include "ui/bill/submit/bill_editor_state.h"
#include "ui/bill/submit/calculate_panel_state.h"
#include "ui/kit/page_helpers.h"
#include "ui/theme/theme_helper.h"

#include <QPainter>
#include <QToolButton>
#include <cmath>

namespace zv {

namespace {

QPixmap checkMark(const QColor& color, int size)
{
    // Twice the pixels at a ratio of 2 keeps the mark sharp on dense screens: size 16 gives 32 by
    // 32 pixels, still painted in coordinates from 0 to 16.
    QPixmap pm(size * 2, size * 2);
    pm.setDevicePixelRatio(2);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double s = size;
    // The pen is 2 wide and centred on the outline, so an inset of 1 keeps the circle from being
    // cut off.
    p.drawEllipse(QRectF(1, 1, s - 2, s - 2));
    p.drawPolyline(QList<QPointF>{{s * 0.28, s * 0.52}, {s * 0.44, s * 0.68}, {s * 0.72, s * 0.36}});
    return pm;
}

} // namespace

// The base is initialised before the members, so setup.name is copied there while still whole;
// setup is moved from only afterwards.
AmountSwitchChip::AmountSwitchChip(BillEditorState& entry, Setup setup, const QMargins& margin,
                                   std::function<void()> onClick, QWidget* parent)
    : AbsBillChip(Params{true, setup.name, setup.name, setup.name, margin}, parent), m_entry(entry),
      m_setup(std::move(setup)), m_onClick(std::move(onClick))
{
    m_check = new QToolButton(this);
    m_check->setObjectName(QStringLiteral("chip_close"));
    m_check->setFocusPolicy(Qt::NoFocus);
    m_check->setAutoRaise(true);
    m_check->setCursor(Qt::PointingHandCursor);
    m_check->setToolTip(m_setup.closeTips);
    m_check->setAccessibleName(m_setup.closeTips);
    m_check->setIconSize(QSize(kCheckSize - 4, kCheckSize - 4));
    m_check->setFixedSize(kCheckSize, kCheckSize);
    m_check->setStyleSheet(QStringLiteral("QToolButton{border:none;background:transparent;}"));
    m_check->hide();
    connect(m_check, &QToolButton::clicked, this, [this] { onTap(); });
    connect(this, &QAbstractButton::clicked, this, [this] { onTap(); });
    connect(&m_entry, &BillEditorState::billTypeChanged, this, [this] { rebuild(); });
}

QString AmountSwitchChip::labelFor(const QString& name, bool on, const QString& valueText)
{
    if (on)
        return name;
    // A typed sum is worked out first, so "1+2.5" counts as 3.5. The negated test below also sends
    // NaN to the plain name.
    const double value = CalculatePanelState::calculateValue(valueText);
    if (!(value > 0))
        return name;
    MoneyFormatOptions options;
    options.withThousands = false;
    return name + QLatin1Char('(') + formatMoney(std::abs(value), options) + QLatin1Char(')');
}

void AmountSwitchChip::rebuild()
{
    // Set before setChip, since the colours, the bold label and the trailing width are all
    // answered from m_on.
    m_on = readCheck();
    Params p = chip();
    p.visible = visibleFor(m_entry.billType());
    p.label = labelText(m_on);
    m_check->setIcon(QIcon(checkMark(highlight(), kCheckSize - 4)));
    m_check->setVisible(m_on);
    setChip(p);
    placeCheck();
}

QString AmountSwitchChip::labelText(bool on) const
{
    return labelFor(m_setup.name, on, readValue());
}

void AmountSwitchChip::runClickCallback() const
{
    if (m_onClick)
        m_onClick();
}

QColor AmountSwitchChip::highlight() const
{
    return getBillColor(m_setup.highlightBillType);
}

QColor AmountSwitchChip::background() const
{
    if (!m_on)
        return AbsBillChip::background();
    QColor c = highlight();
    c.setAlphaF(0.2);
    return c;
}

QColor AmountSwitchChip::labelColor() const
{
    return m_on ? highlight() : AbsBillChip::labelColor();
}

void AmountSwitchChip::resizeEvent(QResizeEvent* event)
{
    AbsBillChip::resizeEvent(event);
    placeCheck();
}

void AmountSwitchChip::placeCheck()
{
    const QRect box = chipRect();
    // QRect::right() is the last pixel inside the box, hence the + 1. Vertically, a box of height
    // 32 starting at 0 has its centre at 15, so the mark covers rows 6 to 25 and leaves 6 on
    // either side.
    m_check->move(box.right() - kPaddingH / 2 - kCheckSize + 1, box.center().y() - kCheckSize / 2 + 1);
}

} // namespace zv
