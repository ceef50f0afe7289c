#include "ui/home/dashboard/category_pie_chart_dashboard.h"

#include "i18n/s.h"
#include "model/billlist/home_page_data_list.h"
#include "model/filter/book_filter.h"
#include "model/home/home_state.h"
#include "net/book_manager.h"
#include "ui/home/dashboard/category_stat_item_simple_widget.h"
#include "ui/kit/activity_indicator.h"
#include "ui/kit/amount_fit.h"
#include "ui/kit/amount_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/switch_button.h"
#include "ui/kit/plain_label.h"
#include "ui/statistics/category_pie_chart_builder.h"
#include "ui/statistics/local_stat_helper.h"
#include "ui/theme/theme_change_watcher.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zv {

namespace {

CategoryPieChartDashBoard::Compute& pieComputeOverride()
{
    static CategoryPieChartDashBoard::Compute compute;
    return compute;
}

std::optional<TimeRangeStatistics> computeHomeStatistics()
{
    const auto data = HomeState::instance().homeData();
    if (!data || !data->list)
        return TimeRangeStatistics{};
    QList<Bill> bills;
    bills.reserve(data->list->bills.size());
    for (const auto& bill : data->list->bills) {
        if (bill)
            bills << *bill;
    }
    const BookFilter books(BookManager::instance().currentBook());
    DbResult<TimeRangeStatistics> stats = LocalStatHelper::processStat(data->filter, books, std::move(bills));
    if (!stats) {
        qWarning().noquote() << "CategoryPieChartDashBoard: statistics failed:" << stats.error();
        return std::nullopt;
    }
    stats.value().prepare();
    return std::move(stats).value();
}

/// The legend's column, which draws its rows in one size: each row's amount
/// label would otherwise shrink on its own to its own width, and the five
/// rows would read in five sizes. The size is the smallest any row needs.
/// It is fitted as the column takes its size, before the column is drawn:
/// fitted later, the legend would be drawn once more in the new size.
class LegendColumn final : public QWidget
{
public:
    explicit LegendColumn(QWidget* parent) : QWidget(parent) {}

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // The rows are fitted to the widths the layouts give them, and take
        // their places in their new size at once: layouts left to the event
        // loop would run after the paint that follows.
        layOut();
        if (fitRows())
            layOut();
    }

private:
    /// Whether a row's size changed.
    bool fitRows()
    {
        const QList<AmountLabel*> rows = findChildren<AmountLabel*>();
        if (rows.isEmpty())
            return false;
        if (!m_base)
            m_base = QFontInfo(rows.first()->font()).pixelSize();
        int size = m_base;
        for (AmountLabel* row : rows) {
            QFont font = row->font();
            font.setPixelSize(m_base);
            size = std::min(size, QFontInfo(AmountFit::fitted(font, row->text(), row->contentsRect().width())).pixelSize());
        }
        bool changed = false;
        for (AmountLabel* row : rows) {
            QFont font = row->font();
            if (QFontInfo(font).pixelSize() == size)
                continue;
            font.setPixelSize(size);
            row->setFont(font);
            changed = true;
        }
        return changed;
    }

    void layOut()
    {
        // Top down: a row's labels take their widths from the row's place.
        if (layout())
            layout()->activate();
        for (QWidget* child : findChildren<QWidget*>()) {
            if (child->layout())
                child->layout()->activate();
        }
    }

    int m_base = 0;
};

/// The area's width-to-height ratio is 3.5, but the area is never lower than
/// its content needs: on a narrow window the legend's heading and rows
/// would be cut at the top and bottom.
void fitAreaHeight(QWidget* area)
{
    area->setFixedHeight(std::max(
        {120, int(area->width() / 3.5), area->layout() ? area->layout()->minimumSize().height() : 0}));
}

/// Keeps the area's height fitted to its width.
class PieAreaRatio final : public QObject
{
public:
    explicit PieAreaRatio(QWidget* area) : QObject(area), m_area(area) { area->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_area && event->type() == QEvent::Resize)
            fitAreaHeight(m_area);
        return false;
    }

private:
    QWidget* m_area;
};

} // namespace

void CategoryPieChartDashBoard::setComputeForTests(Compute compute)
{
    pieComputeOverride() = std::move(compute);
}

CategoryPieChartDashBoard::CategoryPieChartDashBoard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CategoryPieChartDashBoard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_area = new QWidget(this);
    m_area->setObjectName(QStringLiteral("CategoryPieArea"));
    m_area->setFixedHeight(160);
    new PieAreaRatio(m_area);
    new QHBoxLayout(m_area);
    column->addWidget(m_area);
    m_switch = new SwitchButton(
        {S::spend(), S::income()}, 0, [this](int index) { setKind(index == 0 ? 0 : 1); }, this);
    column->addWidget(m_switch, 0, Qt::AlignHCenter);
    HomeState& state = HomeState::instance();
    state.watchHomeData(this);
    connect(&state, &HomeState::homeDataChanged, this, &CategoryPieChartDashBoard::recompute);
    // The pie's labels and the legend take the colours of the theme they are
    // built in; the figures stay.
    new ThemeChangeWatcher(this, [this] { rebuildArea(); });
    recompute();
}

CategoryPieChartDashBoard::~CategoryPieChartDashBoard()
{
    disconnect(&HomeState::instance(), nullptr, this, nullptr);
    HomeState::instance().unwatchHomeData(this);
}

void CategoryPieChartDashBoard::setKind(int kind)
{
    m_kind = kind == 0 ? 0 : 1;
    m_switch->setSelectedIndex(m_kind);
    rebuildArea();
}

void CategoryPieChartDashBoard::recompute()
{
    m_status = Status::Loading;
    m_stats.reset();
    rebuildArea();
    // Computed from the event loop, once per published month; a newer month
    // published meanwhile makes this run moot.
    const int generation = ++m_generation;
    QTimer::singleShot(0, this, [this, generation] { computeNow(generation); });
}

void CategoryPieChartDashBoard::computeNow(int generation)
{
    if (generation != m_generation)
        return;
    ++m_computations;
    const Compute& override = pieComputeOverride();
    m_stats = override ? override() : computeHomeStatistics();
    m_status = m_stats ? Status::Ready : Status::Failed;
    rebuildArea();
    // A widget shown asks for its first paint with a queued event, which
    // from here would come after the window's paint already due (the one
    // that shows the new month): the new chart and legend would be drawn in
    // that paint and once more in another. They are marked now instead.
    QCoreApplication::sendPostedEvents(m_area, QEvent::UpdateLater);
    for (QWidget* child : m_area->findChildren<QWidget*>())
        QCoreApplication::sendPostedEvents(child, QEvent::UpdateLater);
}

void CategoryPieChartDashBoard::showAreaChildren()
{
    for (QWidget* child : m_area->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->show();
}

void CategoryPieChartDashBoard::rebuildArea()
{
    QLayout* row = m_area->layout();
    while (QLayoutItem* item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m_status == Status::Loading) {
        row->addWidget(new ActivityIndicator(20, QColor(), m_area));
        row->setAlignment(Qt::AlignCenter);
        showAreaChildren();
        return;
    }
    if (m_status == Status::Failed) {
        auto* text = new PlainLabel(S::common_load_error(), m_area);
        text->setObjectName(QStringLiteral("CategoryPieMessage"));
        applyTextStyle(text, buildHintTextStyle());
        row->addWidget(text);
        row->setAlignment(Qt::AlignCenter);
        showAreaChildren();
        return;
    }
    const TimeRangeStatistics& stats = *m_stats;
    const QList<CategoryStat> categories =
        (m_kind == 0 ? stats.spendCateStats : stats.incomeCateStats).value_or(QList<CategoryStat>());
    row->setAlignment(Qt::Alignment());
    auto* box = static_cast<QHBoxLayout*>(row);
    box->addStretch(1);
    if (stats.isEmpty()) {
        auto* text =
            new PlainLabel(m_kind == 0 ? S::common_no_spend_data() : S::common_no_income_data(), m_area);
        text->setObjectName(QStringLiteral("CategoryPieMessage"));
        applyTextStyle(text, buildHintTextStyle());
        box->addWidget(text);
    } else {
        auto* chart = CategoryPieChartBuilder::buildCategoryPieChart(
            m_area, categories, m_kind == 0 ? stats.getTotalSpend() : stats.getTotalIncome(), m_kind, 1.5);
        box->addWidget(chart, 6);
    }
    if (!categories.isEmpty()) {
        box->addStretch(1);
        auto* legend = new LegendColumn(m_area);
        legend->setObjectName(QStringLiteral("CategoryPieLegend"));
        legend->setMinimumWidth(100);
        legend->setMaximumWidth(240);
        auto* list = new QVBoxLayout(legend);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(2);
        list->addStretch(1);
        if (categories.size() > 5) {
            auto* top = new PlainLabel(S::top_5(), legend);
            top->setObjectName(QStringLiteral("CategoryPieTop5"));
            TextStyle style = buildHintTextStyle();
            style.weight = QFont::Bold;
            applyTextStyle(top, style);
            list->addWidget(top);
        }
        list->addSpacing(8);
        for (int i = 0; i < qMin(5, int(categories.size())); ++i) {
            const CategoryStat& stat = categories.at(i);
            const Category category = stat.category ? *stat.category : Category();
            list->addWidget(new CategoryStatItemSimpleWidget(category, stat.getValue(), i, legend));
        }
        list->addStretch(1);
        // The legend takes the width its rows need (within its bounds) and
        // the pie the rest: a share of the row would shrink the rows to an
        // unreadable size on a phone while the pie had room to spare.
        legend->setMinimumWidth(std::clamp(legend->sizeHint().width(), 100, 240));
        box->addWidget(legend, 0);
    }
    box->addStretch(1);
    showAreaChildren();
    fitAreaHeight(m_area);
}

} // namespace zv
