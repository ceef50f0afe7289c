/*
 * Lays out six amounts of a plan as cells over a painted card. The constructor works the figures
 * out once from the plan it is given, and arrange places the cells, then and again whenever the
 * window watcher calls it. Only the placing follows the window, so a changed plan needs a new
 * header.
 */
#include "ui/cycle/installment/detail/installment_detail_header.h"

#include "core/decimal.h"
#include "core/responsive.h"
#include "i18n/s.h"
#include "ui/kit/display/header_money_item_widget.h"
#include "ui/kit/display/window_size_watcher.h"
#include "ui/kit/kit_styles.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>

namespace zv {

namespace {

constexpr int kMargin = 12;

} // namespace

InstallmentDetailHeader::InstallmentDetailHeader(const Installment& plan, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("InstallmentDetailHeader"));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_grid = new QGridLayout(this);
    // 12 above and below the card, 12 inside it.
    m_grid->setContentsMargins(kMargin, 2 * kMargin, kMargin, 2 * kMargin);
    m_grid->setSpacing(0);
    // The order matters: with three columns, the second row puts each remaining amount under its
    // total.
    const QList<QPair<double, QString>> figures{
        {plan.totalMoney, S::installment_total_money()},
        {plan.totalFee, S::installment_total_fee()},
        {Decimal::add(plan.totalMoney, plan.totalFee), S::installment_total_pay()},
        {plan.money, S::installment_left_money()},
        {plan.fee, S::installment_left_fee()},
        {Decimal::add(plan.money, plan.fee), S::installment_left_pay()},
    };
    for (const auto& [money, caption] : figures) {
        auto* cell = new HeaderMoneyItemWidget(money, caption, this);
        // Three cells share a phone's width: long captions take two lines.
        cell->captionLabel()->setWordWrap(true);
        m_cells << cell;
    }
    new WindowSizeWatcher(this, [this] { arrange(); });
    arrange();
}

void InstallmentDetailHeader::arrange()
{
    const QWidget* window = this->window();
    // Without a parent, window() is the header itself, whose size says nothing about the page's
    // window, so three columns are used until a later call finds a real one.
    const int columns = window && window != this && Responsive::isDesktop(window->size()) ? 6 : 3;
    // m_columns starts at 0, so the first call always places the cells.
    if (columns == m_columns)
        return;
    m_columns = columns;
    for (HeaderMoneyItemWidget* cell : m_cells)
        m_grid->removeWidget(cell);
    // Cell 4 lands in row 1, column 1 with three columns, and in row 0, column 4 with six.
    for (int i = 0; i < m_cells.size(); ++i)
        m_grid->addWidget(m_cells[i], i / columns, i % columns);
    // All six columns are set, since after a change from six to three the columns 3 to 5 would
    // otherwise keep their stretch and hold empty width.
    for (int c = 0; c < 6; ++c)
        m_grid->setColumnStretch(c, c < columns ? 1 : 0);
}

void InstallmentDetailHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    buildCardBg().paint(painter, QRectF(rect()).adjusted(0, kMargin, 0, -kMargin));
}

} // namespace zv
