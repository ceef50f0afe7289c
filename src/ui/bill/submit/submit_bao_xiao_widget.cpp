/*
 * Derives the reimbursement chip's look from the entry's bill type. The constructor decides once
 * whether the chip is offered, and each billTypeChanged then runs rebuild.
 */
#include "ui/bill/submit/submit_bao_xiao_widget.h"

#include "core/user_api_configs.h"
#include "i18n/s.h"
#include "model/bill.h"
#include "net/account_manager.h"
#include "ui/bill/submit/bill_editor_state.h"

namespace zv {

SubmitBaoXaioWidget::SubmitBaoXaioWidget(BillEditorState& entry, const QMargins& margin,
                                         std::function<void(bool)> onSelected, QWidget* parent)
    : AddBillChoiceChip(Params{true, S::baoxiao(), {}, S::baoxiao(), margin}, false, std::move(onSelected), parent),
      m_entry(entry),
      m_offered(AccountManager::instance().isLogin() && UserApiConfigs::isBaoXiaoOpen())
{
    setObjectName(QStringLiteral("baoxiao_chip"));
    connect(&m_entry, &BillEditorState::billTypeChanged, this, [this] { rebuild(); });
    rebuild();
}

void SubmitBaoXaioWidget::rebuild()
{
    const int type = m_entry.billType();
    Params p = chip();
    p.visible = m_offered && (type == Bill::kSpend || type == Bill::kBaoxiao);
    // Selection follows the entry rather than the tap, so leaving the reimbursable type by another
    // route, such as a move to the income page, clears the chip too.
    setSelected(type == Bill::kBaoxiao);
    setChip(p);
}

} // namespace zv
