#include "ui/import/import_preview_state.h"

#include "core/event_bus.h"
#include "db/category_dao.h"
#include "i18n/counted_text.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/api/import_api.h"
#include "net/catcher/start_task.h"
#include "net/parser/import_result.h"
#include "net/sync/data_syncer_v2.h"

#include <QPointer>

#include <memory>

namespace zv {

namespace {

QString importBillCountText(qint64 count)
{
    return countedText(count, S::common_tiao_one(), S::common_tiao());
}

} // namespace

ImportPreviewState::ImportPreviewState(std::optional<ImportPack> pack, QObject* parent)
    : QObject(parent), m_pack(std::move(pack))
{
}

QList<ImportSummaryItem> ImportPreviewState::summary() const
{
    QList<ImportSummaryItem> rows;
    if (!m_pack)
        return rows;
    const ImportPack& p = *m_pack;
    rows << ImportSummaryItem{S::import_preview_summary(), QString(), true, {}};
    // New accounts and categories are counted by their number alone: they
    // are names, not bills.
    const auto names = [&rows](const QString& title, const QStringList& list) {
        if (!list.isEmpty())
            rows << ImportSummaryItem{title, QString::number(list.size()), false, list};
    };
    names(S::import_preview_new_asset(), p.new_accounts);
    names(S::import_preview_new_spend_cate(), p.new_spend_cates);
    names(S::import_preview_new_income_cate(), p.new_income_cates);
    const auto count = [&rows](const QString& title, qint64 value) {
        if (value > 0)
            rows << ImportSummaryItem{title, importBillCountText(value), false, {}};
    };
    count(S::import_preview_bill_count(), p.count);
    count(S::import_preview_bill_spend(), p.spend_count.value_or(0));
    count(S::import_preview_bill_income(), p.income_count.value_or(0));
    count(S::import_preview_bill_transfer(), p.transfer_count.value_or(0));
    // Rows the import could not read are listed with their reasons, never dropped unseen.
    if (!p.skipped.isEmpty()) {
        QStringList reasons;
        for (const ImportPack::SkippedRow& skipped : p.skipped) {
            QString line = S::import_preview_skipped_row().arg(skipped.row).arg(skipped.reason);
            if (!skipped.text.isEmpty())
                line += QStringLiteral(" \u00B7 ") + skipped.text;
            reasons << line;
        }
        rows << ImportSummaryItem{S::import_preview_skipped(), QString::number(p.skipped.size()), false, reasons};
    }
    return rows;
}

std::optional<QString> ImportPreviewState::billListHint() const
{
    if (!m_pack || m_pack->billlist.isEmpty())
        return std::nullopt;
    const qint64 count = m_pack->count;
    const qint64 sent = m_pack->billlist.size();
    QString hint = S::import_preview_bill_count_prefix() +
                   countedText(count, S::import_preview_bill_count_suffix_one(), S::import_preview_bill_count_suffix());
    if (sent < count)
        hint += S::common_comma() + S::import_preview_bill_count_more_prefix() + importBillCountText(sent);
    return hint;
}

std::optional<QString> ImportPreviewState::checkImportPack(const ImportPack& pack)
{
    if (pack.new_accounts.size() > kMaxNewAccounts)
        return S::import_alert_too_many_assets();
    if (pack.new_spend_cates.size() > kMaxNewCategories || pack.new_income_cates.size() > kMaxNewCategories)
        return S::import_alert_too_many_categories();
    return std::nullopt;
}

QCoro::Task<void> ImportPreviewState::beforeConfirm(std::function<void(const QString& message)> showWarning)
{
    if (!m_pack || m_pending != kNone)
        co_return;
    if (!m_checkDone) {
        m_checkDone = true;
        if (const std::optional<QString> message = checkImportPack(*m_pack)) {
            if (showWarning)
                showWarning(*message);
            co_return;
        }
    }
    QCoro::Task<void> task = confirmResult(true);
    co_await std::move(task);
}

QCoro::Task<void> ImportPreviewState::confirmResult(bool confirm)
{
    if (!m_pack || m_pending != kNone)
        co_return;
    QPointer<ImportPreviewState> self(this);
    m_pending = confirm ? kConfirming : kCancelling;
    emit changed();
    QCoro::Task<APIResult> task =
        ImportAPI().confirmResult(AccountManager::instance().userId(), m_pack->id, confirm);
    // The service stores the confirmed bills a chunk at a time, each chunk
    // visible to a pull once stored: the device takes them while the rest are
    // stored rather than all of them after the answer.
    const auto answered = std::make_shared<bool>(false);
    if (confirm) {
        auto arriving = [answered] { return !*answered; };
        startTask(DataSyncerV2::instance().startSyncWhile(arriving));
    }
    const APIResult result = co_await std::move(task);
    *answered = true;
    if (!result.isSuccess()) {
        if (self) {
            m_pending = kNone;
            emit changed();
        }
        co_return;
    }
    // The categories belong in the table whether or not the page is still open.
    const QList<Category> cates = result.dataAs<ImportResult>().cates;
    if (!cates.isEmpty())
        (void)CategoryDao().saveAll(cates);
    if (confirm) {
        EventBus::eventBus().sendEvent(QStringLiteral("asset.refresh_force"));
        // The confirmed bills are on the server now: the sync that brings
        // them is never skipped for one that just ran or still runs.
        startTask(DataSyncerV2::instance().startSyncNow());
    }
    if (!self)
        co_return;
    // No spinner left turning behind the success sheet: it would keep the
    // window painting for as long as the sheet is open.
    m_pending = kSettled;
    emit changed();
    if (confirm)
        emit confirmed();
    else
        emit cancelled();
}

} // namespace zv
