/*
 * Shows the panel state's members as cells to tick, under a header card that joins the body card
 * below it. The cells are made anew when the state reports another member list or the member
 * filter changes. A tap only calls `toggleMember`, and the new tick comes from the rebuild that
 * the filter's signal starts, so the widget keeps no choice of its own.
 */
#include "ui/statistics/filter/book_member_filter_list.h"

#include "i18n/s.h"
#include "net/account_manager.h"
#include "ui/book/member/book_member_for_choose.h"
#include "ui/kit/kit_styles.h"
#include "ui/statistics/filter/member_grid_widget.h"
#include "ui/statistics/filter/stat_filter_card.h"
#include "ui/statistics/filter/stat_filter_panel_state.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zv {

BookMemberFilterList::BookMemberFilterList(StatFilterPanelState& state, QWidget* parent)
    : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("book_member_filter_list"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new StatFilterCard(true, false, this);
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(12, 10, 12, 8);
    headerColumn->setSpacing(2);
    auto* title = new QLabel(S::book_member_title(), header);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(15);
    title->setFont(bold);
    headerColumn->addWidget(title);
    auto* hint = new QLabel(S::member_filter_hint(), header);
    hint->setWordWrap(true);
    applyTextStyle(hint, buildHintTextStyle());
    headerColumn->addWidget(hint);
    column->addWidget(header);

    auto* body = new StatFilterCard(false, true, this);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(12, 4, 12, 12);
    m_grid = new MemberGridWidget(kColumns, kRatio, 12, body);
    m_grid->setObjectName(QStringLiteral("stat_filter_member_grid"));
    bodyColumn->addWidget(m_grid);
    column->addWidget(body);

    // The list says which members there are, the filter which of them are ticked, so a change of
    // either needs new cells. The direct call below makes the first ones.
    connect(&m_state, &StatFilterPanelState::memberListChanged, this, &BookMemberFilterList::rebuild);
    connect(&m_state.members(), &BookMemberFilter::changed, this, &BookMemberFilterList::rebuild);
    rebuild();
}

// The cast relies on `rebuild` putting nothing but `BookMemberForChoose` cells in the grid.
QList<BookMemberForChoose*> BookMemberFilterList::cells() const
{
    QList<BookMemberForChoose*> out;
    for (QWidget* cell : m_grid->cells())
        out << static_cast<BookMemberForChoose*>(cell);
    return out;
}

void BookMemberFilterList::rebuild()
{
    // Signed out, the section also drops its cells, so members from an earlier login do not linger
    // in the grid.
    const bool shown = AccountManager::instance().isLogin();
    setVisible(shown);
    if (!shown) {
        m_grid->setCells({});
        return;
    }
    // Keep the keyboard on the member that had it.
    QString focused;
    // The id is kept rather than the cell, which is about to be replaced. If that member has left
    // the list, no cell takes the focus back.
    for (BookMemberForChoose* cell : cells()) {
        if (cell->hasFocus())
            focused = cell->member().id;
    }
    QList<QWidget*> cells;
    BookMemberForChoose* again = nullptr;
    for (const BookMember& member : m_state.memberList()) {
        // Cells go with deleteLater, so rebuilding inside a cell's tap is safe.
        auto* cell = new BookMemberForChoose(member, m_state.members().contains(member.id),
                                             [this](const BookMember& m) { m_state.toggleMember(m); });
        if (member.id == focused)
            again = cell;
        cells << cell;
    }
    // Focus has to wait until `setCells` has given the new cell its parent and shown it.
    m_grid->setCells(cells);
    if (again)
        again->setFocus();
}

} // namespace zv
