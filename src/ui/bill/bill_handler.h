#pragma once

#include "model/bill.h"

#include <QString>
#include <functional>

class QWidget;

namespace zv {

/// Editing and deleting a shown bill: the gates that refuse with a toast,
/// the editor each type opens, and the deletion on the device (the row kept
/// with status 0 for the push, its balance effects undone, the push asked
/// for and "bill.delete" sent).
class BillHandler final
{
public:
    BillHandler() = delete;

    /// Starts the push after a deletion (tests replace it).
    static inline std::function<void()> requestPush;

    /// The edit gate, then the editor of the type: spending, income,
    /// transfers, repayments and reimbursable spending the bill editor,
    /// borrowing and lending the append page ("AppendDebtPage" with "bill"),
    /// refunds the refund form ("RefundSubmitPage" with "bill"). True
    /// when the gate passed (also for a type without an editor).
    static bool onEditBill(QWidget* context, const Bill& bill);
    /// False after the refusal toast: another user's bill, a reimbursement
    /// record, an older-form reimbursed bill, debt records.
    static bool beforeEdit(const Bill& bill);

    /// The delete gate, the confirmation, then the deletion; `onDeleted`
    /// runs as soon as the user confirmed.
    static void onDeleteBill(QWidget* context, const Bill& bill, std::function<void()> onDeleted);
    /// False after the refusal toast for another user's bill.
    static bool beforeDelete(const Bill& bill);
    /// The confirmation's question, naming the records that go with the bill.
    static QString deleteMessage(const Bill& bill);

    /// The deletion: the bill's status write and the undo of its balance
    /// effects in one transaction behind a loading dialog over `context`'s
    /// window; after the commit the account events, the push request and
    /// "bill.delete" with the bill at status 0. On a failure nothing is
    /// kept, the loading dialog closes and an error toast shows. False then.
    static bool deleteBill(QWidget* context, Bill bill);
};

} // namespace zv
