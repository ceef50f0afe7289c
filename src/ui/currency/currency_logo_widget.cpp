/*
 * Shows a currency either as a network picture in a child widget or as a tile painted here. The
 * constructor decides once, by whether the trimmed address is empty, and `paintEvent()` follows
 * that choice through `m_placeholder`.
 */
#include "ui/currency/currency_logo_widget.h"

#include "core/responsive.h"
#include "ui/kit/display/network_image_wrapper.h"
#include "ui/theme/font_configs.h"
#include "ui/theme/theme_helper.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zv {

CurrencyLogoWidget::CurrencyLogoWidget(const QString& logo, const QString& code, int width, QWidget* parent)
    : QWidget(parent), m_code(code), m_placeholder(logo.trimmed().isEmpty())
{
    setObjectName(QStringLiteral("currencyLogo"));
    // Whole-number division: a width of 64 gives a height of 42, and 42 gives 28.
    const int height = width * 2 / 3;
    setFixedSize(width, height);
    if (!m_placeholder) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new NetworkImageWrapper(logo.trimmed(), width, height, this));
    }
}

int CurrencyLogoWidget::widthFor(const QWidget* context)
{
    const QWidget* window = context ? context->window() : nullptr;
    // Without a context there is no window to measure, and the wide size is used.
    return window && Responsive::isMobile(window->size()) ? 42 : 64;
}

void CurrencyLogoWidget::paintEvent(QPaintEvent*)
{
    if (!m_placeholder)
        return;
    const ThemeData& theme = ThemeHelper::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.fillPath(box, theme.dividerColor);
    // The limit matches the widths from `widthFor()`: 64 gets size 13 and 42 gets size 10.
    QFont f = FontConfigs::font(width() >= 64 ? 13 : 10);
    f.setWeight(QFont::DemiBold);
    p.setFont(f);
    p.setPen(theme.hintColor);
    p.drawText(rect(), Qt::AlignCenter, m_code.left(3));
}

} // namespace zv
