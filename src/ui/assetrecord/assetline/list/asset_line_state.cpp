/*
 * Keeps the months of one asset and moves them between viewing, adjusting, saving and resetting. A
 * load replaces the history; adjusting writes only to adjustedValue and isComputed, so cancelling
 * can undo it, and a successful save turns the adjusted values into plain ones. Adjust mode needs
 * a loaded history and blocks a change of range. Both signals are sent after the fields are
 * settled, because listeners read the state at once.
 */
#include "ui/assetrecord/assetline/list/asset_line_state.h"

#include "core/clock.h"
#include "core/core_hooks.h"
#include "core/decimal.h"
#include "core/event_bus.h"
#include "core/kv.h"
#include "db/asset_snapshot_dao.h"
#include "net/api/asset_line_api.h"
#include "ui/assetrecord/assetline/asset_line_presenter_impl.h"

#include <QPointer>
#include <QTimer>

namespace zv {

namespace {

QString lineStateUserId()
{
    // Without an installed hook the id is an empty string.
    return CoreHooks::userId ? CoreHooks::userId() : QString();
}

} // namespace

AssetLineState::AssetLineState(Asset asset, QObject* parent) : QObject(parent), m_asset(std::move(asset))
{
    // In 2024 the window is 2020 to 2024, both years included.
    const int year = Clock::instance().now().date().year();
    m_range = {year - 4, year};
    m_showClickHint = KV::getUserBool(kClickHintKey, true);
}

void AssetLineState::setFlag(bool& flag, bool value)
{
    if (flag == value)
        return;
    flag = value;
    Q_EMIT stateChanged();
}

void AssetLineState::load()
{
    // If loads 1 and 2 are both queued, the first finds the counter at 2 and returns, so only the
    // second reads the database.
    const quint64 sequence = ++m_loadSequence;
    setFlag(m_loading, true);
    QPointer<AssetLineState> self(this);
    QTimer::singleShot(0, this, [self, sequence] {
        if (self)
            self->runLoad(sequence);
    });
}

void AssetLineState::runLoad(quint64 sequence)
{
    if (sequence != m_loadSequence)
        return; // a newer window was asked for meanwhile
    const DbResult<QList<AssetSnapshot>> list = AssetLinePresenterImpl().loadRange(m_asset, m_range.first, m_range.second);
    // Set directly rather than through setFlag, which would announce the end of loading while the
    // old months are still in place.
    m_loading = false;
    m_loaded = list.ok();
    m_history = list.ok() ? list.value() : QList<AssetSnapshot>();
    m_computedAtStart.clear();
    Q_EMIT historyChanged();
    Q_EMIT stateChanged();
}

void AssetLineState::setRange(int firstYear, int lastYear)
{
    if (m_adjusting || (m_range.first == firstYear && m_range.second == lastYear))
        return;
    m_range = {firstYear, lastYear};
    // Cleared before the signal so that the busy page shows; it also keeps startAdjust out until
    // the new months are in.
    m_loaded = false;
    Q_EMIT stateChanged();
    load();
}

void AssetLineState::toggleOrder()
{
    m_newestFirst = !m_newestFirst;
    Q_EMIT stateChanged();
    Q_EMIT historyChanged();
}

void AssetLineState::hideClickHint()
{
    if (!m_showClickHint)
        return;
    KV::saveUserBool(kClickHintKey, false);
    m_showClickHint = false;
    Q_EMIT historyChanged();
}

void AssetLineState::startAdjust()
{
    if (m_adjusting || !m_loaded)
        return;
    // Kept in history order, so cancelAdjust can match the marks by index.
    m_computedAtStart.clear();
    for (const AssetSnapshot& s : std::as_const(m_history))
        m_computedAtStart << s.isComputed;
    m_adjusting = true;
    m_changed = false;
    Q_EMIT stateChanged();
    Q_EMIT historyChanged();
}

bool AssetLineState::adjustValue(int index, double amount)
{
    if (!m_adjusting || index < 0 || index >= m_history.size() || m_history.at(index).isRealtimeValue)
        return false;
    AssetSnapshot& row = m_history[index];
    if (amount == row.adjustedValue.value_or(row.value))
        return false;
    row.adjustedValue = amount;
    row.isComputed = false;
    // The typed value must be in place first, since carrying starts from it.
    carryForward(index);
    m_changed = true;
    Q_EMIT historyChanged();
    Q_EMIT stateChanged();
    return true;
}

// If January is typed as 150 and the computed February and March have diffs of 20 and -30, they
// become 170 and 140. With April stored and untyped, May finds no adjusted value before it and
// stays.
void AssetLineState::carryForward(int from)
{
    // Only computed months follow the one before them: a stored month
    // without a typed value keeps its own, and so stops the carrying.
    for (int i = from + 1; i < m_history.size(); ++i) {
        AssetSnapshot& row = m_history[i];
        const AssetSnapshot& before = m_history.at(i - 1);
        if (row.isComputed && !row.isRealtimeValue && before.adjustedValue)
            row.adjustedValue = Decimal::add(*before.adjustedValue, row.diff);
    }
}

void AssetLineState::cancelAdjust()
{
    if (!m_adjusting)
        return;
    for (int i = 0; i < m_history.size(); ++i) {
        AssetSnapshot& row = m_history[i];
        // The value itself was never touched, so dropping the adjusted one brings the old balance
        // back.
        row.adjustedValue.reset();
        // An edited stored month is stored again: a later reset must still send it.
        if (i < m_computedAtStart.size())
            row.isComputed = m_computedAtStart.at(i);
    }
    m_computedAtStart.clear();
    m_adjusting = false;
    m_changed = false;
    Q_EMIT historyChanged();
    Q_EMIT stateChanged();
}

QList<AssetSnapshot> AssetLineState::adjustedSnapshots() const
{
    QList<AssetSnapshot> out;
    for (const AssetSnapshot& row : m_history) {
        // Carried months have an adjusted value too but are still computed, so they are not sent.
        if (!row.adjustedValue || row.isComputed)
            continue;
        out << AssetSnapshot(row.assetId, row.dataId, false, row.time, row.userid, *row.adjustedValue);
    }
    return out;
}

QStringList AssetLineState::resetDataIds() const
{
    QStringList out;
    for (const AssetSnapshot& row : m_history) {
        if (!row.isComputed && !row.isRealtimeValue)
            out << row.dataId;
    }
    return out;
}

QCoro::Task<void> AssetLineState::save()
{
    if (m_saving || m_resetting)
        co_return;
    const QList<AssetSnapshot> list = adjustedSnapshots();
    if (list.isEmpty())
        co_return;
    setFlag(m_saving, true);
    // Read once, so the months sent and the filter on the reply use the same user even if the
    // login changes during the wait.
    const QString userId = lineStateUserId();
    QPointer<AssetLineState> self(this);
    const APIResult result = co_await AssetLineAPI().submit(userId, list);
    // The object may be destroyed during the wait, and then no member may be touched.
    if (!self)
        co_return;
    if (result.ec != 200) {
        setFlag(m_saving, false);
        co_return;
    }
    // Only this user's months go into the table, whatever the reply holds.
    QList<AssetSnapshot> mine;
    for (const AssetSnapshot& s : result.dataAs<QList<AssetSnapshot>>()) {
        if (s.userid == userId)
            mine << s;
    }
    [[maybe_unused]] const auto saved = AssetSnapshotDao().saveAll(mine);
    // The page stays as it is: typed months are stored now, and the months
    // carried after them hold what the computation will give them.
    for (int i = 0; i < m_history.size(); ++i) {
        AssetSnapshot& row = m_history[i];
        if (!row.adjustedValue)
            continue;
        row.value = *row.adjustedValue;
        row.adjustedValue.reset();
    }
    m_computedAtStart.clear();
    // All flags change before one stateChanged; setFlag would announce the end of saving with
    // adjust mode still on.
    m_saving = false;
    m_changed = false;
    m_adjusting = false;
    EventBus::eventBus().sendEvent(kRefreshEvent, m_asset.assetId);
    Q_EMIT historyChanged();
    Q_EMIT stateChanged();
}

QCoro::Task<void> AssetLineState::reset()
{
    if (m_saving || m_resetting)
        co_return;
    const QStringList ids = resetDataIds();
    if (ids.isEmpty())
        co_return;
    setFlag(m_resetting, true);
    QPointer<AssetLineState> self(this);
    const APIResult result = co_await AssetLineAPI().reset(lineStateUserId(), ids);
    if (!self)
        co_return;
    if (result.ec != 200) {
        setFlag(m_resetting, false);
        co_return;
    }
    // Local rows go only after the server has agreed, so a refused reset leaves both sides as they
    // were.
    const AssetSnapshotDao dao;
    for (const QString& id : ids)
        [[maybe_unused]] const auto deleted = dao.deleteById(id);
    m_computedAtStart.clear();
    m_resetting = false;
    m_changed = false;
    m_adjusting = false;
    // This may send stateChanged at once, so the flags above are cleared first. The read itself
    // comes later, and the old months stay visible until then.
    load();
    EventBus::eventBus().sendEvent(kRefreshEvent, m_asset.assetId);
    Q_EMIT stateChanged();
}

} // namespace zv
