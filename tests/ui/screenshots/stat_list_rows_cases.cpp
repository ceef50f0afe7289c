/*
 * Builds one page of statistics rows from fixed sample figures, with no bills to load. Category
 * rows come first, then the table header and three month rows with an average row, all stacked in
 * one column inside a scroll area. The amounts run from 0 to 2500000, which shows how narrow and
 * wide numbers sit together.
 */
#include "i18n/s.h"
#include "model/stat/month_stat.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/kit/amount_fit_group.h"
#include "ui/statistics/category_stat_widget.h"
#include "ui/statistics/daily_stat_detail_header_layout.h"
#include "ui/statistics/stat_detail_row_widget.h"

#include <QScrollArea>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::test;

namespace {

// With withSub the entry also gets one level 2 child whose id is ten times the parent's, so 1
// gives 10; the child gets no amount of its own.
CategoryStat sampleCategoryStat(qint64 id, const QString& name, double spend, bool withSub = false)
{
    auto category = std::make_shared<Category>(name, Category::kTypeSpend);
    category->id = id;
    CategoryStat stat(category);
    stat.stat.addPureSpend(spend);
    if (withSub) {
        auto sub = std::make_shared<Category>(name + QStringLiteral(" sub"), Category::kTypeSpend);
        sub->id = id * 10;
        sub->level = 2;
        sub->parentid = id;
        stat.subList = QList<CategoryStat>{CategoryStat(sub)};
    }
    return stat;
}

std::shared_ptr<TimeGroupStat> sampleMonth(const QString& title, int month, double income, double spend,
                                           bool average = false)
{
    auto entry = std::make_shared<MonthStat>(title, month);
    entry->stat.addPureIncome(income);
    entry->stat.addPureSpend(spend);
    entry->isAverage = average;
    return entry;
}

std::unique_ptr<QWidget> buildStatRows(const ScreenshotContext&)
{
    auto* page = new QScrollArea;
    page->setWidgetResizable(true);
    page->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(page);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);
    const QList<CategoryStat> stats{
        sampleCategoryStat(1, QStringLiteral("Food and drinks"), 1234567.89, true),
        sampleCategoryStat(2, QStringLiteral("Transport"), 356.2),
        sampleCategoryStat(3, QStringLiteral("Books"), 3.5)};
    // Must stay the sum of the three samples, 1234927.59, as each row receives it as the whole:
    // Food makes up about 99.97% of it, Books far below 0.01%.
    const double total = 1234567.89 + 356.2 + 3.5;
    for (qsizetype i = 0; i < stats.size(); ++i)
        column->addWidget(new CategoryStatWidget(stats[i], 0, stats[i].getValue(), total, int(i),
                                                 i + 1 == stats.size(), [](const CategoryStat&, int) {}));
    column->addWidget(new DailyStatDetailHeaderLayout(S::stat_title_table_month(), S::date()));
    // The months cover a gain, a month without income and one that balances at zero. The average
    // row's figures are typed in, so they don't follow a change to the months.
    const QList<std::shared_ptr<TimeGroupStat>> months{
        sampleMonth(QStringLiteral("Mar"), 3, 2500000, 356.2),
        sampleMonth(QStringLiteral("Feb"), 2, 0, 1234571.39), sampleMonth(QStringLiteral("Jan"), 1, 120, 120),
        sampleMonth(S::average(), -1, 833373.33, 411642.53, true)};
    // As the statistics page lays its period table out: one size for its amounts.
    auto* amounts = new AmountFitGroup(content);
    for (qsizetype i = 0; i < months.size(); ++i) {
        auto* row = new StatDetailRowWidget(months[i], {}, i + 1 == months.size());
        row->joinFitGroup(amounts);
        column->addWidget(row);
    }
    // The resizable scroll area stretches the content, and this takes up the spare height below
    // the rows.
    column->addStretch(1);
    page->setWidget(content);
    return hostPage(page);
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("stat_list_rows"), buildStatRows, {}});
