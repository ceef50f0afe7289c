#pragma once

#include "model/billlist/range_bill_list_day.h"

#include <QObject>

#include <memory>
#include <optional>

namespace zv {

/// The bills of this device that still wait for upload (status 0 or 2) of
/// the signed-in user and those without a user, grouped by local day
/// without the year, at most `kLimit`.
class UnSyncBillListState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UnSyncBillListState)

public:
    static constexpr int kLimit = 20000;

    explicit UnSyncBillListState(QObject* parent = nullptr);
    ~UnSyncBillListState() override;

    /// Reads the waiting bills again; a failed read keeps the last list.
    void load();
    /// Whether a load has completed.
    bool isLoaded() const { return m_list != nullptr; }
    /// The grouped bills; none before the first load.
    const RangeBillListDay* list() const { return m_list.get(); }
    int billCount() const { return m_list ? int(m_list->bills.size()) : 0; }
    /// "Unsynced Bills", followed by "(N)" while bills wait.
    QString title() const;

Q_SIGNALS:
    void changed();

private:
    std::unique_ptr<RangeBillListDay> m_list;
};

} // namespace zv
