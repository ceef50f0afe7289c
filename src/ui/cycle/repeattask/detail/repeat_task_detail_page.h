#pragma once

#include "model/repeat_task.h"
#include "ui/kit/base_page.h"

#include <QPointer>

namespace zv {

class CyclePackBills;
class MonthBillListView;
class ZVAppBar;

/// The bills the server made for one recurring-bill template, newest first
/// under one counted header, or "No data found". Read again after every bill
/// event; the page has no actions of its own.
class RepeatTaskDetailPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RepeatTaskDetailPage)

public:
    RepeatTaskDetailPage(Key key, const RepeatTask& task, QWidget* parent = nullptr);
    ~RepeatTaskDetailPage() override;

    const RepeatTask& task() const { return m_task; }
    ZVAppBar* appBar() const { return m_appBar; }
    MonthBillListView* list() const { return m_list; }
    CyclePackBills* bills() const { return m_bills; }
    /// The empty hint while there are no bills; null otherwise.
    QWidget* emptyHint() const { return m_empty; }
    QAbstractScrollArea* primaryScrollArea() const override;

protected:
    EventHandlers initEventBus() override;
    void initState() override;

private:
    void rebuild();

    RepeatTask m_task;
    CyclePackBills* m_bills;
    ZVAppBar* m_appBar = nullptr;
    MonthBillListView* m_list = nullptr;
    QPointer<QWidget> m_empty;
};

} // namespace zv
