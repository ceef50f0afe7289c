#pragma once

#include "model/bill.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace zv {

class BillPreviewBindBillsLayout;
class BillPreviewSourceBillsLayout;
class ListTileWithLongTrailing;
class SheetTitleWidget;

/// One bill read-only with everything known about it, opened as a sheet
/// (a dialog on the desktop) when a bill row is tapped: header actions
/// Refund (spending and reimbursable spending), Edit and Delete, the amount
/// block, the rows of category, owner, source, account, time, images and
/// remark, and with `showRelated` the bill it came from or the bills made
/// from it, whose rows open a further preview without related sections.
///
/// It shows the bill as given and never reloads it; it closes itself when
/// the bill it came from or one made from it is deleted.
class BillPreviewSheet final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillPreviewSheet)

public:
    BillPreviewSheet(const Bill& bill, bool showRelated, QWidget* parent = nullptr);

    /// Shows the preview of the bill over the window of `context`.
    static void show(QWidget* context, const Bill& bill, bool showRelated = true);
    /// Points the bill rows' tap at the preview.
    static void installRowAction();

    const Bill& bill() const { return m_bill; }
    SheetTitleWidget* header() const { return m_header; }
    /// Null when the section is not shown.
    BillPreviewSourceBillsLayout* sourceSection() const { return m_source; }
    BillPreviewBindBillsLayout* boundSection() const { return m_bound; }
    /// The rows by name: "type", "category", "owner", "source", "account",
    /// "time", "images", "remark" (those shown).
    QWidget* row(const QString& name) const;
    QStringList rowNames() const;

    void onRefund();
    void onEdit();
    void onDelete();
    /// The account row's jump: the details of the one account found, a
    /// list when there are several, nothing for another user's bill.
    void onAccountTap();
    void onRemarkTap();
    void onSourceTap();
    void onImageTap(int index);

private:
    void buildDetails(QVBoxLayout* card);
    QWidget* buildMoneyBlock();
    QWidget* addRow(QVBoxLayout* card, const QString& name, QWidget* row);
    void openRelated(const Bill& bill);
    void close();
    QWidget* opener() const;

    Bill m_bill;
    bool m_showRelated;
    SheetTitleWidget* m_header = nullptr;
    BillPreviewSourceBillsLayout* m_source = nullptr;
    BillPreviewBindBillsLayout* m_bound = nullptr;
    QList<std::pair<QString, QWidget*>> m_rows;
    QPointer<QWidget> m_window;
};

} // namespace zv
