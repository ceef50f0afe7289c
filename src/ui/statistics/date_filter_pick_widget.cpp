/*
 * Shows one period in a row and turns arrow taps and chooser picks into new periods for the
 * `onChanged` callback. The constructor lays the row out once from the period it is given, and
 * neither path writes the stored period, so the title changes only when the owner builds another
 * row. An arrow goes through `step`, which asks `canChange` and then lets the static `stepped`
 * work out the neighbour and its limits. A tap on the label goes through `choose`, which opens a
 * year or month picker whose last year comes from the same latest date.
 */
#include "ui/statistics/date_filter_pick_widget.h"

#include "core/clock.h"
#include "model/book_config.h"
#include "model/filter/book_filter.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/picker/month_switch_arrow_button.h"
#include "ui/kit/picker/zv_month_picker.h"
#include "ui/kit/picker/zv_year_picker.h"
#include "ui/kit/show_sheet.h"
#include "ui/statistics/stat_chevron.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zv {

namespace {

// Decides on both arrows alike: a period that is neither a year nor a month leaves `m_previous`
// and `m_next` null, and `stepped` has no step for it either.
bool quickSwitch(const DateFilter& date)
{
    return date.isYearFilter() || date.isMonthFilter();
}

} // namespace

DateFilterPickWidget::DateFilterPickWidget(const DateFilter& dateFilter, const BookFilter* bookFilter,
                                           OnChanged onChanged, bool expand, std::optional<QDateTime> latestDate,
                                           CanChange canChange, QWidget* parent)
    : QWidget(parent), m_date(dateFilter), m_onChanged(std::move(onChanged)), m_latest(std::move(latestDate)),
      m_canChange(std::move(canChange))
{
    setObjectName(QStringLiteral("date_filter_pick"));
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // This stretch and the one at the end share the spare width, which keeps the row centred when
    // `expand` lets it grow.
    row->addStretch(1);
    if (quickSwitch(m_date)) {
        m_previous = new MonthSwitchArrowButton(true, [this] { step(true); }, this);
        m_previous->setObjectName(QStringLiteral("date_filter_previous"));
        row->addWidget(m_previous);
    }

    m_label = new TapSurface(this);
    m_label->setObjectName(QStringLiteral("date_filter_label"));
    m_label->setFill(theme.scheme.surface);
    m_label->setCorners(buildRoundCorner());
    m_label->setAnimatesFill(true);
    m_label->setCursor(Qt::PointingHandCursor);
    m_label->setOnTap([this] { choose(); });
    auto* labelRow = new QHBoxLayout(m_label);
    labelRow->setContentsMargins(12, 6, 12, 6);
    labelRow->setSpacing(4);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_title = new QLabel(m_date.getTitleForStat(), m_label);
    m_title->setObjectName(QStringLiteral("date_filter_title"));
    applyTextStyle(m_title, TextStyle{theme.appBarForeground, theme.titleLarge.size, QFont::Bold});
    m_title->setAlignment(Qt::AlignCenter);
    texts->addWidget(m_title);
    // The range label is made only when there is a line to show; otherwise `m_range` stays null,
    // which is why `rangeText` tests it.
    if (const std::optional<QString> range = rangeLine(m_date, bookFilter)) {
        m_range = new QLabel(*range, m_label);
        m_range->setObjectName(QStringLiteral("date_filter_range"));
        applyTextStyle(m_range, buildHintTextStyle());
        m_range->setAlignment(Qt::AlignCenter);
        texts->addWidget(m_range);
    }
    labelRow->addLayout(texts);
    labelRow->addWidget(new StatChevron(true, theme.appBarForeground, 16, m_label), 0, Qt::AlignVCenter);
    row->addWidget(m_label);

    if (quickSwitch(m_date)) {
        m_next = new MonthSwitchArrowButton(false, [this] { step(false); }, this);
        m_next->setObjectName(QStringLiteral("date_filter_next"));
        row->addWidget(m_next);
    }
    row->addStretch(1);
    setSizePolicy(expand ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// A refused step comes back as nullopt, not as a period clamped to the limit. For a year only the
// years are compared: with a latest date in 2024, a step forward from 2024 gives 2025 and is
// refused.
std::optional<DateFilter> DateFilterPickWidget::stepped(const DateFilter& date, bool previous,
                                                        const std::optional<QDateTime>& latestDate)
{
    if (date.isYearFilter()) {
        const int target = previous ? date.year - 1 : date.year + 1;
        if (target < 0 || (latestDate && target > latestDate->date().year()))
            return std::nullopt;
        return DateFilter::newYearFilter(target);
    }
    if (date.isMonthFilter()) {
        int year = date.year;
        // The month wraps by hand: December 2023 forward gives 13, which becomes month 1 of 2024,
        // and January 2024 back gives 0, which becomes month 12 of 2023. The test for a negative
        // year has to follow the wrap, as the year changes only there.
        int month = previous ? date.month - 1 : date.month + 1;
        if (month < 1) {
            month = 12;
            --year;
        } else if (month > 12) {
            month = 1;
            ++year;
        }
        if (year < 0)
            return std::nullopt;
        // With a latest date of 15 March 2024, March passes because it starts before that moment,
        // and April is refused.
        if (latestDate && QDate(year, month, 1).startOfDay() > *latestDate)
            return std::nullopt;
        return DateFilter::create(year, month);
    }
    return std::nullopt;
}

// Without a latest date the chooser runs ten years past the clock's year, so in 2024 it ends at
// 2034.
int DateFilterPickWidget::yearChooserLastYear(const std::optional<QDateTime>& latestDate)
{
    return latestDate ? latestDate->date().year() : Clock::instance().now().date().year() + 10;
}

// Without a latest date this one reaches two years ahead, so in 2024 it ends at 2026.
int DateFilterPickWidget::monthChooserLastYear(const std::optional<QDateTime>& latestDate)
{
    return latestDate ? latestDate->date().year() : Clock::instance().now().date().year() + 2;
}

std::optional<QString> DateFilterPickWidget::rangeLine(const DateFilter& date, const BookFilter* books)
{
    if (!date.isMonthFilter() || !books)
        return std::nullopt;
    const std::optional<BookConfig> config = books->getBookConfig();
    if (!config || !config->isCustomMonth())
        return std::nullopt;
    return BookConfig::getRangDisplay(config, date.year, date.month, true);
}

// An empty `canChange` allows the step. A veto, or a step that `stepped` refuses, ends here
// without a callback.
void DateFilterPickWidget::step(bool previous)
{
    if (m_canChange && !m_canChange(previous))
        return;
    if (const std::optional<DateFilter> next = stepped(m_date, previous, m_latest); next && m_onChanged)
        m_onChanged(*next);
}

void DateFilterPickWidget::choose()
{
    // The chooser reports after this row may have been rebuilt: it works on copies.
    const OnChanged onChanged = m_onChanged;
    if (m_date.isYearFilter()) {
        const int last = yearChooserLastYear(m_latest);
        showYearPicker(
            this,
            [onChanged](const QDate& picked) {
                // Only the year of the picked date counts, so the 1 January dates handed to the
                // picker merely carry a year.
                if (onChanged)
                    onChanged(DateFilter::newYearFilter(picked.year()));
            },
            QDate(last, 1, 1), QDate(m_date.year, 1, 1));
        return;
    }
    // A period that is not a month, such as a custom range, has no month of its own to start from,
    // so the chooser opens on today's.
    const QDate today = Clock::instance().now().date();
    const int year = m_date.isMonthFilter() ? m_date.year : today.year();
    const int month = m_date.isMonthFilter() ? m_date.month : today.month();
    const int lastYear = monthChooserLastYear(m_latest);
    // The body names no member, so `[=]` copies just the locals and does not capture `this`.
    openSheet(this, [=](QWidget*) {
        return buildChooseMonthSheet(
            year, month,
            [onChanged](const DateFilter& picked) {
                if (onChanged)
                    onChanged(DateFilter::create(picked.year, picked.month));
            },
            std::nullopt, lastYear);
    });
}

QString DateFilterPickWidget::title() const
{
    return m_title->text();
}

QString DateFilterPickWidget::rangeText() const
{
    return m_range ? m_range->text() : QString();
}

} // namespace zv
