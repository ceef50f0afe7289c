#pragma once

#include "model/billlist/bill_list_row.h"
#include "ui/bill/bill_item_row.h"

#include <QEasingCurve>
#include <QList>
#include <QListView>
#include <QPointer>
#include <functional>

class QPropertyAnimation;

namespace zv {

class AbsBillGroup;
class BillListModel;
class MonthBillListDelegate;
class MonthBillListModel;

/// The scrolling list of a home month: a few leading item widgets (the
/// cards of the phone list), then the month's group headers and bill rows
/// painted by the shared bill delegate, then a blank footer. A bill row's
/// texts are built the first time it is painted; until then it counts with
/// an estimated height. A tap on a bill row opens it; a tap on a group
/// header calls `onGroupClick`.
class MonthBillListView final : public QListView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonthBillListView)

public:
    using GroupClick = std::function<void(const AbsBillGroup& group)>;

    /// `tallFooter`: the footer's tall form on windows wider than a phone.
    explicit MonthBillListView(bool tallFooter, QWidget* parent = nullptr);
    ~MonthBillListView() override;

    /// Replaces everything: the item widgets (the list takes them), the display
    /// rows and whether a footer follows them.
    void setContent(const QList<QWidget*>& items, QList<BillListRow> rows, bool withFooter);
    /// The listed bills `ids` changed in place (their rows keep their
    /// places): their rows are drawn again, laid out anew only where the
    /// height changed.
    void billsChanged(const QList<qint64>& ids);
    void setOnGroupClick(GroupClick onClick) { m_onGroupClick = std::move(onClick); }
    /// Whether group headers look tappable, and the top margin of the first one.
    void setGroupHeaderStyle(bool clickable, double firstTopMargin);
    /// The choices every bill row takes (lists of one account pass it, and
    /// the full date); applies from the next `setContent`.
    void setBillOptions(BillItemOptions options);

    int itemCount() const;
    QWidget* itemWidget(int index) const;
    /// Item widgets, display rows and footer together.
    int positionCount() const;
    bool hasFooter() const;
    const BillListModel& billModel() const;
    /// The position of a display row.
    int positionOfRow(int row) const { return itemCount() + row; }
    /// Scrolls so that the position is at the top, animated over `ms`.
    void animateToPosition(int position, int ms, QEasingCurve curve);
    /// Whether an animated scroll is running.
    bool isScrolling() const { return !m_scroll.isNull(); }
    /// The position at the top of the viewport, -1 for none.
    int firstVisiblePosition() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class MonthBillListDelegate;

    void clicked(int position);
    /// Builds the bill rows that the viewport shows at its present scroll
    /// position and height, once the list has been drawn.
    void buildShownRows();

    MonthBillListModel* m_model = nullptr;
    MonthBillListDelegate* m_delegate = nullptr;
    QList<QPointer<QWidget>> m_items;
    QPointer<QPropertyAnimation> m_scroll;
    GroupClick m_onGroupClick;
    /// Whether a row has been painted.
    bool m_drawn = false;
};

} // namespace zv
