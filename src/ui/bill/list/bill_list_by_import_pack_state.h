#pragma once

#include "model/billlist/range_bill_list_day.h"

#include <QObject>
#include <memory>

namespace zv {

/// The bills of one import batch of the signed-in user (or of no user),
/// grouped by day with the year in the day titles, oldest or newest first.
class BillListByImportPackState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillListByImportPackState)

public:
    /// The count follows the title only above this many bills.
    static constexpr int kCountInTitleAbove = 5;

    explicit BillListByImportPackState(qint64 packId, QObject* parent = nullptr);
    ~BillListByImportPackState() override;

    qint64 packId() const { return m_packId; }
    bool newestFirst() const { return m_newestFirst; }
    /// Whether a load has finished.
    bool isLoaded() const { return m_loaded; }
    /// None until the first load has finished.
    const RangeBillListDay* list() const { return m_loaded ? m_list.get() : nullptr; }

    /// Reads the batch again in the current order; a failed read keeps what is shown.
    void load();
    /// Flips between newest and oldest first and reads again.
    void flipSort();
    /// "Import Bill List", with "(n)" after it above five bills.
    QString title() const;

Q_SIGNALS:
    void changed();

private:
    qint64 m_packId;
    bool m_newestFirst = true;
    bool m_loaded = false;
    std::unique_ptr<RangeBillListDay> m_list;
};

} // namespace zv
