#pragma once

#include "ui/kit/base_page.h"

class QStackedWidget;

namespace zv {

class EmptyListHintWidget;
class MonthBillListView;
class UnSyncBillListState;
class ZVAppBar;

/// The read-only list of the bills that the next sync will upload, by day,
/// with their count in the title. It reads them when it opens and again
/// after every successful sync, so uploaded bills leave it.
class UnSyncBillListPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UnSyncBillListPage)

public:
    explicit UnSyncBillListPage(Key key, QWidget* parent = nullptr);
    ~UnSyncBillListPage() override;

    UnSyncBillListState* state() const { return m_state; }
    ZVAppBar* appBar() const { return m_appBar; }
    MonthBillListView* list() const { return m_list; }
    EmptyListHintWidget* emptyHint() const { return m_empty; }
    /// The body shown now: nothing before the first load, the list or the hint.
    QWidget* currentBody() const;
    QAbstractScrollArea* primaryScrollArea() const override;

protected:
    EventHandlers initEventBus() override;
    void initState() override;

private:
    void rebuild();

    UnSyncBillListState* m_state;
    ZVAppBar* m_appBar = nullptr;
    QStackedWidget* m_body = nullptr;
    MonthBillListView* m_list = nullptr;
    EmptyListHintWidget* m_empty = nullptr;
};

} // namespace zv
