/*
 * Paints a currency tile by hand on top of QAbstractButton, which supplies the text, the click
 * signal and the enabled state. The size hint and the painting use the same font and the same two
 * constants, so a change to one of them has to be made in the other as well.
 */
#include "ui/currency/currency_choose_widget.h"

#include "i18n/s.h"
#include "ui/theme/colors.h"
#include "ui/theme/font_configs.h"
#include "ui/theme/theme_helper.h"

#include <QPainter>

namespace zv {

namespace {
constexpr int kArrow = 8;
constexpr int kPad = 6;
} // namespace

CurrencyChooseWidget::CurrencyChooseWidget(const QString& code, std::function<void()> onTap, bool enabled,
                                           QWidget* parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("currency_choose"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(S::a11_switch_currency());
    setEnabled(enabled);
    setText(code);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        // Calling an empty std::function throws, so a tile made without a callback has to be
        // caught here.
        if (onTap)
            onTap();
    });
}

void CurrencyChooseWidget::setCode(const QString& code)
{
    setText(code);
    updateGeometry();
    update();
}

QFont CurrencyChooseWidget::codeFont() const
{
    QFont f = FontConfigs::font(ThemeHelper::currentTheme().bodyMedium.size);
    f.setWeight(QFont::Medium);
    return f;
}

QSize CurrencyChooseWidget::sizeHint() const
{
    const QFontMetrics fm(codeFont());
    // Left pad, text, gap, arrow, right pad: a code 30 px wide gives 30 + 8 + 18 = 56.
    return {fm.horizontalAdvance(text()) + kArrow + 3 * kPad, std::max(fm.height() + 2 * kPad, 32)};
}

void CurrencyChooseWidget::paintEvent(QPaintEvent*)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(theme.hintColor, 0.1));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.setFont(codeFont());
    p.setPen(theme.bodyMedium.color);
    // Stops 20 px short of the right edge (8 + 2 * 6), which keeps the text clear of the arrow.
    const QRect textBox = rect().adjusted(kPad, 0, -(kArrow + 2 * kPad), 0);
    p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, text());
    p.setPen(QPen(theme.hintColor, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double x = width() - kPad - kArrow;
    const double cy = height() / 2.0;
    p.drawPolyline(QList<QPointF>{{x + 2, cy - 4}, {x + 6, cy}, {x + 2, cy + 4}});
}

} // namespace zv
