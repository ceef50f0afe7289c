/*
 * Turns an account and the totals of its bills into a card of captioned figures. items() makes the
 * caption and value pairs once, the constructor builds one cell for each, and layoutCells() places
 * the cells in a grid whose shape comes from gridFor(). The figures never change afterwards, so
 * new account data needs a new header. Only the placement is redone, when the card is resized or
 * the window size watcher fires. m_items and m_cells keep the same order, and an item's position
 * in them decides its row and column.
 */
#include "ui/asset/debtloan/detail/debt_asset_detail_header.h"

#include "core/date_utils.h"
#include "core/format_money.h"
#include "core/responsive.h"
#include "i18n/s.h"
#include "model/billlist/abs_range_bill_list.h"
#include "model/stat/stat_set.h"
#include "ui/kit/display/header_item_widget.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/display/window_size_watcher.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/theme/font_configs.h"
#include "ui/theme/theme_helper.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace zv {

namespace {

// This strip is part of the widget but lies above the painted card, so the layout has to add it to
// the inner padding.
constexpr int kDebtDetailTopMargin = 12;
// The card fills the header's width (the page gives the list its side
// margins); its content keeps this much inside it.
constexpr int kDebtDetailSideMargin = 12;
constexpr int kDebtDetailInnerV = 16;
constexpr int kDebtDetailRowGap = 8;
constexpr int kDebtDetailCaptionGap = 4;

/// The small circled "i" after a caption that explains itself on a tap.
class DebtDetailHintMarker final : public QWidget
{
public:
    explicit DebtDetailHintMarker(QWidget* parent) : QWidget(parent) { setFixedSize(14, 14); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor color = ThemeHelper::currentTheme().hintColor;
        p.setPen(QPen(color, 1.2));
        // The circle is drawn 1 px inside the 14 px box, because half of the 1.2 px pen falls
        // outside the ellipse and would be clipped at the edge.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        p.setFont(FontConfigs::font(9));
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("i"));
    }
};

} // namespace

// Yields six figures at least and nine at most: the start date, the end date and the finish date
// appear only when they apply. A sub-type that is neither debt nor loan gets "--" as its first
// caption and the loan wording elsewhere.
QList<DebtAssetDetailHeader::Item> DebtAssetDetailHeader::items(const Asset& asset, const StatSet& listStat)
{
    const bool isDebt = asset.stype == Asset::kSTypeDebt;
    const bool isLoan = asset.stype == Asset::kSTypeLoan;
    const std::optional<LoanInfo>& loan = asset.loanInfo;
    // Without loan info, or with its amounts unset, the principal and the repaid sum read as 0 and
    // their cells still appear.
    const double principal = loan ? loan->money.value_or(0) : 0;
    const double paid = loan ? loan->totalpay.value_or(0) : 0;

    QList<Item> list;
    list << Item{isDebt   ? S::title_debtloan_left_pay_amount()
                 : isLoan ? S::title_debtloan_left_get_amount()
                          : QStringLiteral("--"),
                 formatMoney(std::fabs(asset.getDebtLoanMoney())), true, false};
    list << Item{S::title_debtloan_total_amount(), formatMoney(std::fabs(principal))};
    list << Item{isDebt ? S::title_debt_payed_amount() : S::title_loan_payed_amount(), formatMoney(paid)};
    // Interest is summed from the page's bills, so this figure depends on the bill list as well as
    // on the account.
    list << Item{S::title_debtloan_total_lixi(),
                 formatMoney(isDebt ? listStat.zhaiwuLixiSpend : listStat.zhaiwuLixiIncome)};
    if (loan && loan->startdate && !loan->startdate->isEmpty())
        list << Item{S::title_debtloan_date(), *loan->startdate};
    if (loan && loan->enddate && !loan->enddate->isEmpty())
        list << Item{S::title_pay_debt_date(), *loan->enddate};
    list << Item{S::debtloan_add_date(), time2Date(asset.createtime)};
    list << Item{isDebt ? S::title_debt_incount() : S::title_loan_incount(),
                 asset.incount == 1 ? S::common_yes() : S::common_no()};
    // A finish without a date is stored as 0 by DebtAssetDetailState::applyFinish(), so a value
    // below 1 reads as "not set", just like a missing one.
    if (asset.status == Asset::kStatusFinished) {
        const std::optional<qint64> ftime = asset.extra ? asset.extra->ftime : std::nullopt;
        list << Item{S::debtloan_finish_date(),
                     !ftime || *ftime < 1 ? S::common_not_set() : time2Date(*ftime), false, true};
    }
    return list;
}

// The ratio is width over height, so a smaller one gives taller cells: a cell 160 wide is 50 high
// at 3.2 but 107 at 1.5. Tablet is tested before desktop and wins if both should hold.
DebtAssetDetailHeader::Grid DebtAssetDetailHeader::gridFor(const QSizeF& window, int itemCount)
{
    if (Responsive::isTablet(window)) {
        if (itemCount < 5)
            return {2, 3};
        return Responsive::isLandscape(window) ? Grid{4, 2.5} : Grid{4, 1.5};
    }
    if (Responsive::isDesktop(window))
        return {4, 3.2};
    return {2, 3.2};
}

DebtAssetDetailHeader::DebtAssetDetailHeader(const Asset& asset, const AbsRangeBillList& bills,
                                             QWidget* parent)
    : QWidget(parent), m_items(items(asset, bills.stat))
{
    setObjectName(QStringLiteral("DebtAssetDetailHeader"));
    auto* outer = new QVBoxLayout(this);
    // The top takes 12 + 16 = 28, which puts the content 16 below the card's painted edge, the
    // same as at the bottom.
    outer->setContentsMargins(kDebtDetailSideMargin, kDebtDetailTopMargin + kDebtDetailInnerV,
                              kDebtDetailSideMargin, kDebtDetailInnerV);
    m_layout = new QGridLayout;
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    outer->addLayout(m_layout);

    for (const Item& item : std::as_const(m_items)) {
        auto* cell = new HeaderItemWidget(
            item.caption, item.value,
            item.main ? std::optional<TextStyle>(buildMoneyBoldText(22)) : std::nullopt, false, this);
        // The window's class decides the columns: a long caption must not
        // widen the window into another class.
        for (QLabel* label : {cell->valueLabel(), cell->captionLabel()}) {
            label->setTextFormat(Qt::PlainText);
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        }
        // A long caption in a narrow cell takes a second line before it is cut.
        if (auto* caption = qobject_cast<ElidedLabel*>(cell->captionLabel()))
            caption->setMaxLines(2);
        if (item.finishHint) {
            // The marker sits right after the caption; the whole cell is the tap area.
            auto* tap = new TapSurface(this);
            tap->setObjectName(QStringLiteral("debt_finish_date_item"));
            auto* tapColumn = new QVBoxLayout(tap);
            tapColumn->setContentsMargins(0, 0, 0, 0);
            tapColumn->addWidget(cell);
            // The cast is unchecked: it relies on HeaderItemWidget using a vertical box layout
            // with the caption in it. The caption is taken out here to share a row with the
            // marker, and that row goes back in at index 0, above the value.
            auto* cellColumn = static_cast<QVBoxLayout*>(cell->layout());
            cellColumn->removeWidget(cell->captionLabel());
            // Beside the marker the caption keeps its width; the stretches share the rest.
            cell->captionLabel()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
            auto* captionRow = new QHBoxLayout;
            captionRow->setSpacing(4);
            captionRow->addStretch(1);
            captionRow->addWidget(cell->captionLabel());
            auto* marker = new DebtDetailHintMarker(cell);
            marker->setObjectName(QStringLiteral("debt_finish_hint_marker"));
            captionRow->addWidget(marker, 0, Qt::AlignVCenter);
            captionRow->addStretch(1);
            cellColumn->insertLayout(0, captionRow);
            tap->setOnTap([this] { showFinishHint(); });
            // The list holds the outer tap surface, not the cell inside it, because layoutCells()
            // must size and place the widget that sits directly in the grid.
            m_cells << tap;
        } else {
            m_cells << cell;
        }
        // A caption on two lines keeps clear of its value, and the values of
        // a row stay on one line whatever their captions take: a cell's spare
        // room lies above its caption.
        auto* column = static_cast<QVBoxLayout*>(cell->layout());
        column->setSpacing(kDebtDetailCaptionGap);
        // This has to follow the insertion of the caption row, which also goes in at index 0; the
        // other way round, the stretch would end up between caption and value.
        column->insertStretch(0, 1);
    }
    layoutCells();
    // The grid depends on the window, which can change without resizing this card, for example
    // when only its height changes and portrait becomes landscape.
    new WindowSizeWatcher(this, [this] { layoutCells(); });
}

// Gives all cells one common height and puts them in the grid row by row. With a card 384 wide and
// two columns at 3.2, the inner width is 360, a cell is 180 wide and 56 high, unless its content
// needs more.
void DebtAssetDetailHeader::layoutCells()
{
    // While the header has no parent, window() is the header itself, so a grid made then is
    // provisional until the next layout in the page.
    m_grid = gridFor(window()->size(), int(m_items.size()));
    for (QWidget* cell : std::as_const(m_cells))
        m_layout->removeWidget(cell);
    // A card narrower than its two margins would give a negative width here; the floor of 1, with
    // the minimum height of 44 below, keeps the sizes valid.
    const int width = std::max(1, this->width() - 2 * kDebtDetailSideMargin);
    const int cellWidth = width / m_grid.columns;
    int cellHeight = std::max(44, int(std::lround(cellWidth / m_grid.ratio)));
    // A cell is never lower than what it shows, so rows never touch.
    for (QWidget* cell : std::as_const(m_cells)) {
        if (cell->hasHeightForWidth())
            cellHeight = std::max(cellHeight, cell->heightForWidth(cellWidth));
    }
    m_layout->setVerticalSpacing(kDebtDetailRowGap);
    for (qsizetype i = 0; i < m_cells.size(); ++i) {
        m_cells.at(i)->setFixedHeight(cellHeight);
        m_layout->addWidget(m_cells.at(i), int(i / m_grid.columns), int(i % m_grid.columns));
    }
    // Four is the largest column count gridFor() returns. Unused columns are reset to 0, since a
    // grid layout remembers old stretches and would leave empty space after going from four
    // columns to two.
    for (int c = 0; c < 4; ++c)
        m_layout->setColumnStretch(c, c < m_grid.columns ? 1 : 0);
}

void DebtAssetDetailHeader::showFinishHint()
{
    DialogReactOptions options;
    options.withCancel = false;
    options.confirmText = S::common_close();
    options.barrierDismissible = true;
    openDialogReact(this, S::debtloan_finish_date(), S::debtloan_finish_date_hint(), options);
}

void DebtAssetDetailHeader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    buildCardBg({.bgColor = ThemeHelper::currentTheme().cardColor})
        .paint(p, QRectF(rect()).adjusted(0, kDebtDetailTopMargin, 0, 0));
}

// In a page, the cell height follows from the width and the window, not from the card's own
// height, so a height change caused by this layout does not set off an endless series of resizes.
void DebtAssetDetailHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutCells();
}

} // namespace zv
