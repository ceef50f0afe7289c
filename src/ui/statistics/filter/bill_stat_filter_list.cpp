/*
 * Stacks the period, member and ledger sections in one scroll area and hands all three the same
 * `StatFilterPanelState`, so that they work on one set of choices. The state is made in the
 * initializer list because each section takes a reference to it while being built.
 */
#include "ui/statistics/filter/bill_stat_filter_list.h"

#include "ui/kit/display/responsive_list_footer.h"
#include "ui/statistics/filter/book_member_filter_list.h"
#include "ui/statistics/filter/stat_filter_book_list.h"
#include "ui/statistics/filter/stat_filter_panel_state.h"
#include "ui/statistics/filter/stat_filter_time_panel.h"
#include "ui/statistics/stat_page_state.h"
#include "ui/theme/theme_helper.h"

#include <QVBoxLayout>

namespace zv {

BillStatFilterList::BillStatFilterList(StatPageState& page, bool applyImmediately, QWidget* parent)
    : QScrollArea(parent), m_state(new StatFilterPanelState(page, applyImmediately, this))
{
    setObjectName(QStringLiteral("bill_stat_filter_list"));
    setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so the sections can fit themselves to it while the
    // horizontal bar is off.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("bill_stat_filter_content"));
    QPalette palette = content->palette();
    // `setWidget` turns on the content's own background fill, which uses this Window colour.
    palette.setColor(QPalette::Window, ThemeHelper::currentTheme().scaffoldBackground);
    content->setPalette(palette);
    viewport()->setPalette(palette);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(12);
    m_time = new StatFilterTimePanel(*m_state, page.dateFilter(), content);
    column->addWidget(m_time);
    m_members = new BookMemberFilterList(*m_state, content);
    column->addWidget(m_members);
    m_books = new StatFilterBookList(*m_state, content);
    column->addWidget(m_books);
    column->addWidget(new ResponsiveListFooter(false, content));
    column->addStretch(1);
    setWidget(content);
}

} // namespace zv
