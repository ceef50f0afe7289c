/*
 * Shows a scrolling row of year and month chips, newest first, tied to a PeriodHolder. The filters
 * are built once, at construction, and chip i stands for filter i, so both lists must keep the
 * same order. A click goes through pick to the holder; the holder's changed signal then runs
 * refresh, which checks the matching chip. The chips never check themselves.
 */
#include "ui/kit/picker/month_slider.h"

#include "core/clock.h"
#include "core/date_time_extension.h"
#include "ui/kit/display/scroll_behavior_adaptive.h"
#include "ui/kit/display/scroll_edge_fade.h"
#include "ui/kit/picker/period_holder.h"
#include "ui/theme/theme_helper.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

namespace zv {

namespace {

constexpr int kChipHeight = 32;
constexpr int kChipPadding = 14;
constexpr int kChipGap = 12;
constexpr int kFontSize = 14;

/// One period chip: a pill filled with the secondary colour and a white bold
/// label when checked, else the canvas colour and a plain label.
class SliderChip final : public QAbstractButton
{
public:
    explicit SliderChip(const QString& text, QWidget* parent) : QAbstractButton(parent)
    {
        setText(text);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(kChipHeight);
        // Measured in bold for plain chips too, so that checking a chip changes neither its width
        // nor the place of those after it.
        setFixedWidth(QFontMetrics(labelFont(true)).horizontalAdvance(text) + 2 * kChipPadding);
    }

protected:
    // A checkable button would otherwise flip on every click. A click on the selected chip would
    // then uncheck it for good, as pick returns early and no refresh follows.
    void nextCheckState() override {}
    void paintEvent(QPaintEvent*) override
    {
        const ThemeData& theme = ThemeHelper::currentTheme();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath pill;
        pill.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        painter.fillPath(pill, isChecked() ? theme.scheme.secondary : theme.canvasColor);
        if (isDown()) {
            QColor shade = theme.scheme.onSurface;
            shade.setAlphaF(0.08F);
            painter.fillPath(pill, shade);
        }
        painter.setFont(labelFont(isChecked()));
        painter.setPen(isChecked() ? QColor(Qt::white) : theme.scheme.onSurface);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    QFont labelFont(bool bold) const
    {
        QFont f = font();
        f.setPixelSize(kFontSize);
        f.setBold(bold);
        return f;
    }
};

} // namespace

MonthSlider::MonthSlider(PeriodHolder* period, QWidget* parent)
    : QWidget(parent), m_period(period), m_filters(buildFilters(Clock::instance().now().date()))
{
    setFixedHeight(kHeight);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, kChipGap, 0);
    row->setSpacing(0);
    for (int i = 0; i < m_filters.size(); ++i) {
        row->addSpacing(kChipGap);
        auto* chip = new SliderChip(chipLabel(m_filters[i]), content);
        connect(chip, &QAbstractButton::clicked, this, [this, i] { pick(i); });
        m_chips.append(chip);
        row->addWidget(chip, 0, Qt::AlignVCenter);
    }
    content->setAutoFillBackground(false);
    m_scroll = ScrollBehaviorAdaptive::wrap(content, Qt::Horizontal, this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scroll);
    // Twelve years of chips never fit: the cut edge says that more follow.
    m_fade = new ScrollEdgeFade(
        m_scroll,
        [this] { return m_backdrop ? m_backdrop() : ThemeHelper::currentTheme().scaffoldBackground; },
        Qt::Horizontal);
    // Without a holder the chips still show, but pick ignores every click.
    if (m_period)
        connect(m_period, &PeriodHolder::changed, this, [this] { refresh(); });
    refresh();
}

QList<DateFilter> MonthSlider::buildFilters(const QDate& today)
{
    QList<DateFilter> out;
    for (int year = today.year(); year > today.year() - kYears; --year) {
        out.append(DateFilter::newYearFilter(year));
        // The current year stops at the current month. In May 2024 the list begins with 2024, May
        // down to January 2024, then 2023 and December 2023: 6 entries for this year, 13 for each
        // earlier one.
        const int firstMonth = year == today.year() ? today.month() : 12;
        for (int month = firstMonth; month >= 1; --month)
            out.append(DateFilter::create(year, month));
    }
    return out;
}

bool MonthSlider::isSelected(const DateFilter& chip, const DateFilter& period)
{
    // Both fields have to match, so a chosen month doesn't also check the chip of its year.
    return chip.year == period.year && chip.month == period.month;
}

QString MonthSlider::chipLabel(const DateFilter& chip)
{
    if (chip.isYearFilter())
        return DateTimeExtension::formattedYear(QDate(chip.year, 1, 1).startOfDay());
    // A QDate is valid only with a month from 1 to 12, so year chips have to return before this.
    return DateTimeExtension::formattedMonth(QDate(chip.year, chip.month, 1).startOfDay());
}

void MonthSlider::pick(int index)
{
    if (!m_period || index < 0 || index >= m_filters.size())
        return;
    const DateFilter& chip = m_filters[index];
    if (isSelected(chip, m_period->period()))
        return;
    m_period->setPeriod(chip);
}

void MonthSlider::setBackdrop(std::function<QColor()> backdrop)
{
    // The fade's colour callback reads this member, so a repaint is enough to show the change. An
    // empty function brings back the theme's scaffold background.
    m_backdrop = std::move(backdrop);
    m_fade->update();
}

void MonthSlider::refresh()
{
    const DateFilter period = m_period ? m_period->period() : DateFilter();
    // Every chip is set, which also unchecks the previous one. For a period outside the list, such
    // as an older year, no chip is checked.
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setChecked(isSelected(m_filters[i], period));
}

} // namespace zv
