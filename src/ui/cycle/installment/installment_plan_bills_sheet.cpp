/*
 * Builds the payment plan of an installment on the device and shows it as a full-height sheet.
 * show() opens the sheet with its own copy of the plan, and both the header and the rows are made
 * from that copy. loadFromDB() is the one loading step that yields rows, while needRefresh() and
 * loadFromAPI() answer that there is nothing to fetch. buildTitle() then puts the note and the
 * three totals above the rows that buildItem() makes.
 */
#include "ui/cycle/installment/installment_plan_bills_sheet.h"

#include "core/clock.h"
#include "i18n/s.h"
#include "ui/bill/installment_plan_bill_item_row.h"
#include "ui/cycle/installment/installment_utils.h"
#include "ui/kit/display/header_money_item_widget.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/show_sheet.h"
#include "ui/theme/theme_helper.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zv {

namespace {

AbsListSheetWidget::Params installmentPlanSheetParams()
{
    AbsListSheetWidget::Params p;
    // A title turns the header on; the header below replaces its text.
    p.title = S::installment_plan();
    // Goes with isFullHeight in show(): the sheet is given the whole height and the list fills it,
    // however few the periods are.
    p.shrinkWrap = false;
    return p;
}

} // namespace

InstallmentPlanBillsSheet::InstallmentPlanBillsSheet(Key key, const Installment& plan, QWidget* parent)
    : AbsListSheetState<Bill>(key, installmentPlanSheetParams(), std::nullopt, parent), m_plan(plan)
{
    setObjectName(QStringLiteral("InstallmentPlanBillsSheet"));
}

void InstallmentPlanBillsSheet::show(QWidget* context, const Installment& plan)
{
    // The list takes the height it is given rather than only its rows'.
    SheetOptions options;
    options.isFullHeight = true;
    // The plan is captured by value, so the builder does not depend on the caller's reference
    // still being valid when it runs.
    openSheet(
        context, [plan](QWidget*) { return BasePage::create<InstallmentPlanBillsSheet>(plan); }, options);
}

QCoro::Task<std::optional<InstallmentPlanBillsSheet::Items>> InstallmentPlanBillsSheet::loadFromDB()
{
    // A plan without a positive totalCount gives an empty list here, which is still a loaded
    // result and not the same as no value.
    co_return generatePlanBills(m_plan);
}

QCoro::Task<bool> InstallmentPlanBillsSheet::needRefresh(std::optional<Items>)
{
    // The rows follow from m_plan alone, so no newer set can exist elsewhere.
    co_return false;
}

QCoro::Task<std::optional<InstallmentPlanBillsSheet::Items>> InstallmentPlanBillsSheet::loadFromAPI()
{
    co_return std::nullopt;
}

QWidget* InstallmentPlanBillsSheet::buildItem(const Bill& bill, int index)
{
    // The comparison is strict and later periods fall at local midnight, so a repayment due today
    // already counts as reached; tomorrow's is still ahead.
    return buildInstallmentPlanBillItemRow(bill, index, bill.time > Clock::instance().nowSec());
}

// Both arguments are ignored: the title set in the params only switches the header on, and the
// texts come from here and from m_plan.
QWidget* InstallmentPlanBillsSheet::buildTitle(const QString&, const std::optional<QString>&)
{
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("installment_plan_header"));
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* titleBox = new QWidget(header);
    auto* titleColumn = new QVBoxLayout(titleBox);
    titleColumn->setContentsMargins(16, 12, 16, 12);
    titleColumn->setSpacing(2);
    auto* title = new PlainLabel(S::installment_plan(), titleBox);
    title->setObjectName(QStringLiteral("installment_plan_title"));
    TextStyle titleStyle = ThemeHelper::currentTheme().titleMedium;
    titleStyle.size = 18;
    titleStyle.weight = QFont::DemiBold;
    applyTextStyle(title, titleStyle);
    titleColumn->addWidget(title);
    // A plan of 120 periods gets no note and m_limitNote stays null; one of 121 gets it, because
    // its last period has no row.
    if (m_plan.totalCount.value_or(0) > kInstallmentPlanMaxBills) {
        m_limitNote = new PlainLabel(S::installment_plan_max_tips(), titleBox);
        m_limitNote->setObjectName(QStringLiteral("installment_plan_limit"));
        m_limitNote->setWordWrap(true);
        applyTextStyle(m_limitNote, buildHintTextStyle());
        titleColumn->addWidget(m_limitNote);
    }
    column->addWidget(titleBox);

    auto* line = new QFrame(header);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, ThemeHelper::currentTheme().dividerColor);
    line->setPalette(pal);
    column->addWidget(line);

    auto* figures = new QWidget(header);
    auto* row = new QHBoxLayout(figures);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QList<QPair<double, QString>> values{
        {m_plan.totalMoney, S::installment_total_money()},
        {m_plan.totalFee, S::installment_total_fee()},
        {m_plan.totalMoney + m_plan.totalFee, S::installment_total_pay()},
    };
    for (const auto& [money, caption] : values) {
        auto* cell = new QWidget(figures);
        auto* cellLayout = new QVBoxLayout(cell);
        cellLayout->setContentsMargins(16, 8, 16, 8);
        cellLayout->setAlignment(Qt::AlignTop);
        auto* figure = new HeaderMoneyItemWidget(money, caption, cell);
        // Three captions share a phone's width: they wrap rather than lose words.
        figure->captionLabel()->setWordWrap(true);
        cellLayout->addWidget(figure);
        m_figures << figure;
        // Equal stretch gives each figure a third of the width, and the top alignment keeps the
        // amounts level when just one caption wraps.
        row->addWidget(cell, 1, Qt::AlignTop);
    }
    column->addWidget(figures);
    return header;
}

} // namespace zv
