/*
 * Builds the whole card once in its constructor: the figures come from the item, date and list,
 * and both charts share ownership of that list. The window size passed in picks the arrangement
 * and is not looked at again, so another size needs a new card. The charts handle their own
 * switches and may hide themselves.
 */
#include "ui/statistics/single/single_stat_card.h"

#include "core/responsive.h"
#include "ui/kit/kit_styles.h"
#include "ui/statistics/single/single_stat_charts.h"
#include "ui/statistics/single/single_stat_figures.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zv {

SingleStatCard::SingleStatCard(const SingleStatItem& item, const DateFilter& date,
                               std::shared_ptr<AbsRangeBillList> list,
                               SingleStatePageHeader::OnTap onFigureTap, const QSizeF& window,
                               QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SingleStatCard"));
    auto* outer = new QVBoxLayout(this);
    // The 12 px above the card, then the card's own padding.
    outer->setContentsMargins(16, 12 + 16, 16, 8);
    outer->setSpacing(0);
    m_header = new SingleStatePageHeader(SingleStatFigures::build(item, date, *list), std::move(onFigureTap),
                                         window, this);
    outer->addWidget(m_header);
    outer->addSpacing(32);
    m_time = new SingleStatTimeBarChart(item, date, list, this);
    // Tests only whether the map has entries. If an entry's own categories are empty, the pie is
    // created but hides itself.
    const bool withPie = !list->cateStatMap.isEmpty();
    if (withPie)
        m_pie = new SingleStatCategoryPieChart(item, list, this);
    if (Responsive::isDesktop(window)) {
        auto* row = new QHBoxLayout;
        row->setSpacing(16);
        // Equal stretch halves the width; without a pie the time chart takes the full row.
        row->addWidget(m_time, 1, Qt::AlignTop);
        if (m_pie)
            row->addWidget(m_pie, 1, Qt::AlignTop);
        outer->addLayout(row);
        return;
    }
    outer->addWidget(m_time);
    if (m_pie) {
        outer->addSpacing(Responsive::isTablet(window) ? 24 : 32);
        outer->addWidget(m_pie);
        outer->addSpacing(12);
    }
}

void SingleStatCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Starts 12 px down to match the 12 in the top margin, so the two must change together.
    buildCardBg().paint(painter, QRectF(rect()).adjusted(0, 12, 0, 0));
}

} // namespace zv
