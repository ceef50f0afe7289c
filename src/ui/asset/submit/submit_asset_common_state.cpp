/*
 * Sends a new or edited account to the server and copies the server's answer into the local
 * tables. One coroutine carries the whole save: login guard, request, check of the answer, table
 * writes, then the events that tell other screens. `m_saving` is set before the wait, so a second
 * call during it returns false at once. A table write that fails is only logged and the next ones
 * still run, because the server already holds the account by then.
 */
#include "ui/asset/submit/submit_asset_common_state.h"

#include "core/event_bus.h"
#include "core/toast.h"
#include "db/asset_dao.h"
#include "db/bill_dao.h"
#include "db/user_log_dao.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/api/asset_api.h"
#include "net/api/submit_asset_wrapper.h"
#include "ui/asset/credit/graceperiod/grace_period_state.h"

#include <QDebug>
#include <QPointer>

namespace zv {

SubmitAssetCommonState::SubmitAssetCommonState(SubmitAssetCommonOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options))
{
}

void SubmitAssetCommonState::setSaving(bool on)
{
    if (m_saving == on)
        return;
    m_saving = on;
    emit savingChanged(on);
}

bool SubmitAssetCommonState::isAcceptableReply(const QString& userId, const Asset& sent, const Asset& saved,
                                               const std::optional<Bill>& bindBill)
{
    if (userId.isEmpty() || saved.userid != userId)
        return false;
    // An edited account must come back under its own id: sent as 7, only 7 passes. A new one, sent
    // as 0 for instance, passes with 1 or more.
    if (sent.assetId >= 1 ? saved.assetId != sent.assetId : saved.assetId < 1)
        return false;
    return !bindBill || bindBill->userid == userId;
}

QCoro::Task<bool> SubmitAssetCommonState::submitAsset(Asset asset, std::optional<AssetDiffParams> diffParams,
                                                      bool nameChanged, QString oldName, UserLog log)
{
    if (m_saving)
        co_return false;
    AccountManager& account = AccountManager::instance();
    if (!account.checkLogin())
        co_return false;
    // Kept for the whole save, because the signed-in user can change during the wait and the
    // answer is compared with this id.
    const QString userId = account.userId();
    setSaving(true);
    // The editor can be destroyed while the request runs, so no member is touched after the wait
    // before this pointer is tested.
    QPointer<SubmitAssetCommonState> self(this);
    QCoro::Task<APIResult> call = AssetAPI().submit(userId, asset, std::nullopt, diffParams);
    const APIResult result = co_await std::move(call);
    if (!self)
        co_return false;
    if (!result.isSuccess()) {
        // The request layer has shown the server's message.
        setSaving(false);
        co_return false;
    }
    const SubmitAssetWrapper reply = result.dataAs<SubmitAssetWrapper>();
    // Another user's account (a sign-in changed meanwhile) or another
    // account than the edited one must not land in this user's tables.
    if (!isAcceptableReply(userId, asset, reply.asset, reply.bindBill) || account.userId() != userId) {
        qWarning() << "asset/submit answered with another record; nothing stored";
        toast(S::common_error_failed());
        setSaving(false);
        co_return false;
    }
    EventBus& bus = EventBus::eventBus();
    if (reply.bindBill) {
        const DbResult<bool> stored = BillDao().insertOrReplace(*reply.bindBill);
        if (!stored.ok())
            qWarning() << "correction bill not stored:" << stored.error();
        bus.sendEvent(QStringLiteral("bill.add"), QVariant::fromValue(*reply.bindBill));
    }
    const DbResult<bool> storedAsset = AssetDao().insertOrReplace(reply.asset);
    if (!storedAsset.ok())
        qWarning() << "saved asset not stored:" << storedAsset.error();
    const DbResult<void> logged = UserLogDao().insert(log);
    if (!logged.ok())
        qWarning() << "asset log not stored:" << logged.error();
    if (nameChanged) {
        // Bills hold a copy of the account's name, so a rename has to rewrite them as well.
        const DbResult<bool> renamed =
            BillDao().changeAssetName(userId, reply.asset.assetId, oldName, asset.name);
        if (!renamed.ok())
            qWarning() << "bills keep the old account name:" << renamed.error();
    }
    bus.sendEvent(QStringLiteral("asset.submit"), QVariant::fromValue(reply.asset));
    GracePeriodState::instance().reload();
    // Receivers of the events above may have destroyed the editor, hence the second test.
    if (self)
        emit self->closeRequested();
    co_return true;
}

} // namespace zv
