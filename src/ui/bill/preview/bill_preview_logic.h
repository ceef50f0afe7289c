#pragma once

#include "db/db_result.h"
#include "model/asset.h"
#include "model/bill.h"

#include <QList>
#include <QString>
#include <optional>

namespace zv {

/// The decisions of the bill preview that do not need a widget: titles and
/// labels by type, the source row, the accounts the account row leads to,
/// the related sections and when the sheet closes.
class BillPreviewLogic final
{
public:
    BillPreviewLogic() = delete;

    static QString title(const Bill& bill);
    /// "Repayment Amount", "Transfer Amount" or "Amount".
    static QString moneyLabel(const Bill& bill);
    /// The flag tag; none without flags.
    static std::optional<QString> flagLabel(const Bill& bill);
    static QString accountLabel(const Bill& bill);
    static QString timeLabel(const Bill& bill);

    /// The source row of a recurring or installment bill, shown only while
    /// signed in: its text and the tab of the recurring page it opens.
    struct SourceRow
    {
        QString text;
        int tab = 0;
    };
    static std::optional<SourceRow> sourceRow(const Bill& bill, bool signedIn);

    /// The account ids the account row looks up, by type.
    static QList<qint64> accountJumpIds(const Bill& bill);
    /// The user's stored accounts among those ids, in the table's order
    /// (one bound mark per id).
    static DbResult<QList<Asset>> accountsToJump(const Bill& bill, const QString& userId);
    /// The icon address of an account in the account list.
    static QString accountIcon(const Asset& asset);

    /// The id of the bill a refund or reimbursement record came from; -1 for none.
    static qint64 sourceBillId(const Bill& bill);
    /// Whether the bound-bills section is shown, and its title.
    static std::optional<QString> boundSectionTitle(const Bill& bill);
    /// The bound bills' ids in the order they are read: reimbursement
    /// records (not for the older reimbursed form), then refunds.
    static QList<qint64> boundBillIds(const Bill& bill);
    /// Whether a deletion of `deleted` closes the preview of `shown`.
    static bool closesOnDelete(const Bill& shown, const Bill& deleted);
};

} // namespace zv
