#pragma once

#include "ui/kit/base_page.h"

namespace zv {

class BillListByImportPackState;
class BillListStatSummaryWidget;
class LazyWidgetList;
class ZVAppBar;

/// The bills of one import batch: the summary card with its counts and sort
/// switch, then the bills grouped by day. Reads the batch again after any
/// bill is edited or deleted.
class BillListByImportPack final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillListByImportPack)

public:
    BillListByImportPack(Key key, qint64 packId, QWidget* parent = nullptr);
    ~BillListByImportPack() override;

    BillListByImportPackState* state() const { return m_state; }
    ZVAppBar* appBar() const { return m_appBar; }
    LazyWidgetList* list() const { return m_list; }
    /// The summary card (row 0); none before the first load.
    BillListStatSummaryWidget* summary() const;
    QAbstractScrollArea* primaryScrollArea() const override;

protected:
    EventHandlers initEventBus() override;
    void initState() override;

private:
    void rebuild();
    QWidget* buildRow(int row);

    BillListByImportPackState* m_state;
    ZVAppBar* m_appBar = nullptr;
    LazyWidgetList* m_list = nullptr;
};

} // namespace zv
