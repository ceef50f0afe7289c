#pragma once

#include <QScrollArea>

namespace zv {

class BookMemberFilterList;
class StatFilterBookList;
class StatFilterPanelState;
class StatFilterTimePanel;
class StatPageState;

/// The statistics filter panel: the period, the members and the ledgers in
/// one always scrollable list, over its own working choices
/// (`StatFilterPanelState`, made with it from the page's current ones).
/// With `applyImmediately` it is the side panel and hands choices to the
/// page as they are made; otherwise the phone filter page reads them.
class BillStatFilterList final : public QScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillStatFilterList)

public:
    BillStatFilterList(StatPageState& page, bool applyImmediately, QWidget* parent = nullptr);

    StatFilterPanelState& state() const { return *m_state; }
    StatFilterTimePanel* timePanel() const { return m_time; }
    BookMemberFilterList* memberList() const { return m_members; }
    StatFilterBookList* bookList() const { return m_books; }

private:
    StatFilterPanelState* m_state;
    StatFilterTimePanel* m_time = nullptr;
    BookMemberFilterList* m_members = nullptr;
    StatFilterBookList* m_books = nullptr;
};

} // namespace zv
