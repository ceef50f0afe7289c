/*
 * Builds one row of a category list in a single pass: the constructor turns an amount and a total
 * into a ratio, and the ratio into both the share text and the bar length. Those two results and
 * the palette colour are kept in members, so the accessors report what was put on screen. The
 * static helpers use no object state and can be called without a row. A stat without a category
 * takes a short path that shows an error label and gets no tap handler.
 */
#include "ui/statistics/category_stat_widget.h"

#include "core/date_utils.h"
#include "core/format_money.h"
#include "core/shared_functions.h"
#include "i18n/s.h"
#include "net/currency_helper.h"
#include "ui/kit/circle_image.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/linear_percent_view.h"
#include "ui/statistics/category_chart_palette.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace zv {

namespace {

constexpr int kStatIconSize = 36;
constexpr int kStatBadgeSize = 8;

/// The icon with the sub-category dot at its lower right corner.
class StatCategoryIcon final : public QWidget
{
public:
    // The icon background is the category colour at 12 % opacity, and the first character of the
    // name is passed on as the placeholder. An absent name or icon becomes an empty string. The
    // icon and this holder both let mouse events through, so a tap on them reaches the row
    // underneath.
    StatCategoryIcon(const Category& category, bool withBadge, const QColor& color, QWidget* parent)
        : QWidget(parent), m_color(color), m_badge(withBadge)
    {
        setFixedSize(kStatIconSize, kStatIconSize);
        QColor background = color;
        background.setAlphaF(0.12);
        CircleImageOptions options;
        options.placeHolder = getCategoryFirstChar(category.name.value_or(QString()));
        CircleImage* image = buildCircleImage(kStatIconSize, background, category.icon.value_or(QString()),
                                              color, options, this);
        image->setGeometry(0, 0, kStatIconSize, kStatIconSize);
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_badge)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Base), 1.5));
        painter.setBrush(m_color);
        // With a 36 px icon and an 8 px dot the ellipse spans 27 to 35 on both axes. The 1 px left
        // over gives room for the outer half of the 1.5 px outline.
        painter.drawEllipse(QRectF(width() - kStatBadgeSize - 1, height() - kStatBadgeSize - 1,
                                   kStatBadgeSize, kStatBadgeSize));
    }

private:
    QColor m_color;
    bool m_badge;
};

} // namespace

double CategoryStatWidget::ratioOf(double value, double total)
{
    return total > 0 ? value / total : 0;
}

QString CategoryStatWidget::shareText(double ratio)
{
    // The leading space in both results separates the share from the title it is appended to. Zero
    // and negative ratios also end here, while NaN is let through to the number formatting.
    if (!(ratio >= 0.02) && !std::isnan(ratio))
        return QStringLiteral(" <2%");
    // The shortest decimal form with at least one decimal: 50.0, 12.3, 12.35.
    QString digits = QString::number(formatDouble(ratio * 100), 'f', 2);
    // One chop is enough to keep a decimal: 0.5 gives 50.00 and then 50.0, 0.123 gives 12.30 and
    // then 12.3, and 0.1235 stays 12.35.
    if (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    return QLatin1Char(' ') + digits + QLatin1Char('%');
}

double CategoryStatWidget::barRatio(double ratio)
{
    // A ratio of 0.004, and likewise zero or a negative one, becomes 0.01. From 0.005 on the ratio
    // passes unchanged, with no upper limit.
    return ratio < 0.005 ? 0.01 : ratio;
}

CategoryStatWidget::CategoryStatWidget(CategoryStat stat, int kind, double value, double total,
                                       int colorIndex, bool isLast, OnTap onTap, QWidget* parent)
    : TapSurface(parent), m_stat(std::move(stat)), m_color(CategoryChartPalette::colorAt(kind, colorIndex))
{
    setObjectName(QStringLiteral("CategoryStatWidget"));
    if (isLast)
        setCorners(buildOptionBgBottom());
    const ThemeData& theme = ThemeHelper::currentTheme();
    // The code below dereferences the category, so this path must return first. The share then
    // stays empty and the bar value 0.
    if (!m_stat.category) {
        auto* error = new QLabel(S::stat_row_error(), this);
        error->setObjectName(QStringLiteral("CategoryStatError"));
        auto* box = new QHBoxLayout(this);
        box->setContentsMargins(12, 12, 12, 12);
        box->addWidget(error);
        return;
    }
    // For example, 25 of 200 gives 0.125, shown as " 12.5%" with a bar of 0.125. A total of 0
    // gives ratio 0, hence " <2%" and a bar of 0.01.
    const double ratio = ratioOf(value, total);
    m_share = shareText(ratio);
    m_bar = barRatio(ratio);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    row->addWidget(new StatCategoryIcon(*m_stat.category, m_stat.hasSubList(), m_color, this), 0,
                   Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    auto* name = new ElidedLabel(m_stat.title() + m_share, this);
    name->setObjectName(QStringLiteral("CategoryStatName"));
    applyTextStyle(name, theme.bodySmall);
    MoneyFormatOptions money;
    money.currencySign = CurrencyHelper::getCommonCurrencySign();
    auto* amount = new QLabel(formatMoney(value, money), this);
    amount->setObjectName(QStringLiteral("CategoryStatValue"));
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    applyTextStyle(amount, theme.bodyMedium);
    // The name takes all the spare width and the amount none, so a long title is what gives way.
    line->addWidget(name, 1);
    line->addWidget(amount, 0);
    column->addLayout(line);
    auto* bar = new LinearPercentView(m_bar, m_color, this);
    bar->setObjectName(QStringLiteral("CategoryStatBar"));
    column->addWidget(bar);
    row->addLayout(column, 1);
    // The callback is copied into the handler, but the stat is passed by reference to this row's
    // member: a receiver that outlives the row must copy it.
    if (onTap)
        setOnTap([this, onTap, colorIndex] { onTap(m_stat, colorIndex); });
}

} // namespace zv
