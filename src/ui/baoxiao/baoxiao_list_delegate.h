#pragma once

#include <QStyledItemDelegate>
#include <functional>

namespace zv {

class BaoxiaoListModel;
class Bill;
struct BaoxiaoMonthHeader;

/// Paints the reimbursement list: month headers (check box, month and
/// count, the month's amount, chevron) as the top of a card or a closed
/// card, and bill rows with their check boxes. A tap on a check box goes to
/// the page's callbacks; elsewhere a header collapses or expands and a bill
/// opens as in other lists. The month's amount is always drawn whole.
class BaoxiaoListDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaoxiaoListDelegate)

public:
    static constexpr int kHeaderHeight = 64;
    static constexpr int kCardMargin = 12;

    struct Callbacks
    {
        std::function<void(const BaoxiaoMonthHeader&)> onMonthCheck;
        std::function<void(const BaoxiaoMonthHeader&)> onMonthTap;
        std::function<void(const Bill&)> onBillCheck;
        std::function<void(const Bill&)> onBillTap;
    };

    BaoxiaoListDelegate(const BaoxiaoListModel* model, Callbacks callbacks, QWidget* view);

    /// Where the header's check box sits inside the row's rectangle.
    static QRect headerCheckRect(const QRect& row);
    /// Where a bill row's check box sits (the whole leading part takes the tap).
    static QRect billCheckRect(const QRect& row);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    void paintHeader(QPainter& p, const QRect& rect, const BaoxiaoMonthHeader& h) const;

    const BaoxiaoListModel* m_model;
    Callbacks m_callbacks;
};

} // namespace zv
