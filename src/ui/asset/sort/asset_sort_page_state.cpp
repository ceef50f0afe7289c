/*
 * Holds the order being edited between one local read and a save. loadFromDB() fills the list,
 * onSortChanged() rearranges it in memory, and saveOrders() sends the ids in list order before it
 * writes them locally. Each step reports through changed(), and a completed save adds saved().
 */
#include "ui/asset/sort/asset_sort_page_state.h"

#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "db/asset_dao.h"
#include "net/api/asset_api.h"

#include <QDebug>
#include <QPointer>

namespace zv {

AssetSortPageState::AssetSortPageState(int type, int subType, int status, QObject* parent)
    : QObject(parent), m_type(type), m_subType(subType), m_status(status)
{
}

void AssetSortPageState::loadFromDB()
{
    const QString uid = CoreHooks::userId ? CoreHooks::userId() : QString();
    QStringList wheres{QStringLiteral("userid"), QStringLiteral("status"), QStringLiteral("type")};
    QVariantList args{uid, m_status, m_type};
    // Sub type 0 is a filter like any other; only a negative value leaves the column out.
    if (m_subType >= 0) {
        wheres << QStringLiteral("stype");
        args << m_subType;
    }
    ListOptions options;
    options.orderCols = {{QStringLiteral("sort"), true}, {QStringLiteral("createtime"), false}};
    const DbResult<QList<Asset>> read = AssetDao().listAll(wheres, args, options);
    if (!read)
        qWarning().noquote() << "asset order read failed:" << read.error();
    // A failed read gives an empty list rather than none, so the assets count as loaded.
    m_assets = read ? read.value() : QList<Asset>();
    Q_EMIT changed();
}

void AssetSortPageState::onSortChanged(int oldIndex, int newIndex)
{
    if (!m_assets || oldIndex < 0 || oldIndex >= m_assets->size())
        return;
    // Taking the asset out shifts those after it up by one. In A B C D, moving 0 to 2 becomes an
    // insert at 1 and gives B A C D, with A before C as asked.
    if (oldIndex < newIndex)
        --newIndex;
    newIndex = qBound(0, newIndex, int(m_assets->size()) - 1);
    const Asset moved = m_assets->takeAt(oldIndex);
    m_assets->insert(newIndex, moved);
    m_changed = true;
    Q_EMIT changed();
}

QCoro::Task<void> AssetSortPageState::saveOrders()
{
    if (m_saving || !m_assets)
        co_return;
    // Set before the first wait, so a second call returns at once; the signal lets the page show
    // the running save.
    m_saving = true;
    Q_EMIT changed();
    QList<qint64> ids;
    for (const Asset& a : *m_assets)
        ids << a.assetId;
    const QString uid = CoreHooks::userId ? CoreHooks::userId() : QString();
    QPointer<AssetSortPageState> self(this);
    auto sent = AssetAPI().reorder(uid, ids);
    const APIResult result = co_await std::move(sent);
    // The page may have been closed during the request; then nothing is written locally and no
    // event is sent.
    if (!self)
        co_return;
    m_saving = false;
    if (!result.isSuccess()) {
        // The changed flag stays set, so the order can be sent again.
        Q_EMIT changed();
        co_return;
    }
    if (const DbResult<void> written = AssetDao().reOrder(*m_assets); !written)
        qWarning().noquote() << "asset order write failed:" << written.error();
    // Debt and loan lists have an event of their own, which carries the sub type.
    if (m_type == Asset::kTypeDebtLoan)
        EventBus::eventBus().sendEvent(QStringLiteral("asset.refresh_debt_local"), m_subType);
    else
        EventBus::eventBus().sendEvent(QStringLiteral("asset.refresh_local"));
    m_changed = false;
    Q_EMIT changed();
    Q_EMIT saved();
}

} // namespace zv
