#pragma once

#include "model/bill.h"

#include <QHash>
#include <QList>
#include <QObject>

namespace zv {

/// The reimbursable bills chosen on the reimbursement page, in the order
/// they were chosen (the cancellation sends them in that order). The page
/// owns one per opening, so every opening starts with nothing chosen; the
/// bottom panel and the finish sheet read it. `changed` follows every change.
class SelectBillNotifier final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelectBillNotifier)

public:
    explicit SelectBillNotifier(QObject* parent = nullptr) : QObject(parent) {}

    const QList<Bill>& bills() const { return m_bills; }
    int length() const { return int(m_bills.size()); }
    bool isEmpty() const { return m_bills.isEmpty(); }
    bool contains(qint64 id) const { return m_index.contains(id); }

    /// Removes the bill when chosen (false), else adds it (true).
    bool toggle(const Bill& bill);
    void addAll(const QList<Bill>& bills);
    void removeAll(const QList<Bill>& bills);
    void clear();

    /// The open amounts above 0 of the chosen bills, summed to cents.
    double totalMoney() const;
    /// What the chosen reimbursed bills have received so far.
    double totalEDMoney() const;
    /// Whether any chosen bill is reimbursed, wholly or in part.
    bool hasReimbursed() const;

Q_SIGNALS:
    void changed();

private:
    void add(const Bill& bill);
    bool remove(qint64 id);
    void reindex();

    QList<Bill> m_bills;
    QHash<qint64, qsizetype> m_index;
};

} // namespace zv
