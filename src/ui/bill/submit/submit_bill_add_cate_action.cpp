/*
 * Places one add button in the editor's app bar and opens category management from it. A change of
 * bill type re-evaluates the button's visibility, while a tap reads the type and book afresh, so
 * no copy of either is held here.
 */
#include "ui/bill/submit/submit_bill_add_cate_action.h"

#include "i18n/s.h"
#include "model/bill.h"
#include "net/account_manager.h"
#include "ui/bill/submit/bill_editor_state.h"
#include "ui/category/category_manage_page.h"
#include "ui/kit/bar_action.h"
#include "ui/kit/page_helpers.h"

#include <QAbstractButton>
#include <QHBoxLayout>

namespace zv {

SubmitBillAddCateAction::SubmitBillAddCateAction(BillEditorState& entry, QWidget* parent)
    : QWidget(parent), m_entry(entry)
{
    setObjectName(QStringLiteral("add_category_action"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    BarActionOptions options;
    options.iconAsset = QStringLiteral("assets/icons/ic_appbar_add.png");
    options.tooltips = S::category_manage();
    m_button = buildSimpleBarAction(this, [this] { onTap(); }, options);
    // With no focus policy a tap cannot pull keyboard focus away from the widget that has it.
    m_button->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_button);
    connect(&m_entry, &BillEditorState::billTypeChanged, this, [this] { rebuild(); });
    rebuild();
}

void SubmitBillAddCateAction::rebuild()
{
    const int type = m_entry.billType();
    m_button->setVisible(type != Bill::kTransfer && type != Bill::kCreditRepay);
}

void SubmitBillAddCateAction::onTap()
{
    if (!AccountManager::instance().checkLogin(S::manage_category_hint_for_not_login()))
        return;
    // Types other than income land on the spending tab, so a reimbursable bill opens the spending
    // categories.
    const int tab =
        m_entry.billType() == Bill::kIncome ? CategoryManagePage::kIncomeTab : CategoryManagePage::kSpendTab;
    gotoPage(this, BasePage::create<CategoryManagePage>(m_entry.selectBook(), tab));
}

} // namespace zv
