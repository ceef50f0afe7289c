#pragma once

#include "model/bill.h"

#include <QList>
#include <QObject>

namespace zv {

/// The records of one reimbursement pack on one account: read from the
/// bill table when asked, newest source bill first.
class BaoxiaoPackDetailState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaoxiaoPackDetailState)

public:
    /// Above this many records the title shows their number.
    static constexpr int kCountInTitleAbove = 5;

    explicit BaoxiaoPackDetailState(Bill packRow, QObject* parent = nullptr);

    const Bill& packRow() const { return m_packRow; }
    /// Reads the records again; a failed read leaves none and `failed` set.
    void load();
    bool isLoaded() const { return m_loaded; }
    bool failed() const { return m_failed; }
    const QList<Bill>& records() const { return m_records; }
    QString title() const;

Q_SIGNALS:
    void changed();

private:
    Bill m_packRow;
    QList<Bill> m_records;
    bool m_loaded = false;
    bool m_failed = false;
};

} // namespace zv
