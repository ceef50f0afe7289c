#pragma once

#include "model/bill.h"
#include "ui/kit/base_page.h"

#include <QList>

class QScrollArea;
class QVBoxLayout;

namespace zv {

class BaoxiaoPackDetailState;
class BillItemWidget;
class PlainLabel;
class ZVAppBar;

/// The reimbursement records folded into one pack row, as one card, with
/// a note on why they were folded. Reads them afresh when opened and after
/// any bill is edited or deleted.
class BaoxiaoPackDetailPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaoxiaoPackDetailPage)

public:
    BaoxiaoPackDetailPage(Key key, const Bill& packRow, QWidget* parent = nullptr);
    ~BaoxiaoPackDetailPage() override;

    BaoxiaoPackDetailState* state() const { return m_state; }
    ZVAppBar* appBar() const { return m_appBar; }
    QList<BillItemWidget*> rows() const { return m_rows; }
    PlainLabel* note() const { return m_note; }
    QAbstractScrollArea* primaryScrollArea() const override;

    void refreshList();

protected:
    EventHandlers initEventBus() override;
    void initState() override;

private:
    void rebuild();

    BaoxiaoPackDetailState* m_state;
    ZVAppBar* m_appBar = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_list = nullptr;
    PlainLabel* m_note = nullptr;
    QList<BillItemWidget*> m_rows;
};

} // namespace zv
