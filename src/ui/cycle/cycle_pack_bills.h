#pragma once

#include "model/billlist/range_bill_list_single_group.h"
#include "ui/kit/base_page.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <optional>

class QBoxLayout;

namespace zv {

class MonthBillListView;

/// The bills the server made for one recurring-bill template or installment
/// plan: the signed-in user's bills carrying its pack id that are not
/// deleted on the device, newest first, in one group. Without a pack id
/// there is nothing to ask for and the list stays empty. A failed read keeps
/// the bills shown.
class CyclePackBills final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CyclePackBills)

public:
    /// The bill events after which the detail pages read their bills again.
    static QStringList reloadEvents();
    /// A detail page's list of these bills, dated rows, 12 in from the
    /// page's sides, added to `layout` with all the room left.
    static MonthBillListView* addBillList(const QString& objectName, QWidget* page, QBoxLayout* layout);

    /// Handlers that read the bills again on each of `reloadEvents`.
    BasePage::EventHandlers reloadHandlers();

    explicit CyclePackBills(std::optional<qint64> packId, QObject* parent = nullptr);

    std::optional<qint64> packId() const { return m_packId; }
    const RangeBillListSingleGroup& list() const { return m_list; }
    int billCount() const { return int(m_list.bills.size()); }
    /// How many reads have run (tests).
    int loadCount() const { return m_loads; }

    void load();

    /// The bill rows without the group's own header row.
    QList<BillListRow> billRows() const;
    /// "<title>(<n> txns)".
    QString groupTitle(const QString& title) const;
    /// The group's header card: the counted title and the group's total;
    /// null without bills.
    QWidget* buildGroupHeader(const QString& title, QWidget* parent) const;

Q_SIGNALS:
    void changed();

private:
    std::optional<qint64> m_packId;
    RangeBillListSingleGroup m_list;
    int m_loads = 0;
};

} // namespace zv
