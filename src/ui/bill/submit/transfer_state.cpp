/*
 * Decides which account each side of a transfer gets and whether the bill counts as a repayment.
 * The accounts live in the BillEditorState; this class writes them there and keeps the mark and
 * one change counter per side. The first load, the user's choices and the swap meet in
 * onSetAsset(), which checks, stores, emits changed and then reports the mark through the
 * callback. The counters tell the delayed first load which sides the user has set meanwhile.
 */
#include "ui/bill/submit/transfer_state.h"

#include "core/kv.h"
#include "core/toast.h"
#include "db/asset_dao.h"
#include "db/bill_dao.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "ui/bill/submit/bill_editor_state.h"

#include <QDebug>
#include <QTimer>

namespace zv {

TransferState::TransferState(BillEditorState& entry, std::optional<qint64> initOutId,
                             std::optional<qint64> initInId, OnHuanKuan onHuanKuan,
                             std::optional<Bill> editBill, QObject* parent)
    : QObject(parent), m_entry(entry), m_initOutId(initOutId), m_initInId(initInId),
      m_onHuanKuan(std::move(onHuanKuan)), m_editBill(std::move(editBill))
{
    // The in account may also change from the editor.
    connect(&m_entry, &BillEditorState::inAssetChanged, this, &TransferState::changed);
    connect(&m_entry, &BillEditorState::outAssetChanged, this, &TransferState::changed);
}

std::optional<Asset> TransferState::outAsset() const
{
    return m_entry.getChooseAsset(Bill::kTransfer);
}

const std::optional<Asset>& TransferState::inAsset() const
{
    return m_entry.inAsset();
}

// An id below 1 stands for no account and costs no query. A failed read is logged and also gives
// nullopt, which loadInitial() takes as "leave the side as it is".
std::optional<Asset> TransferState::readAsset(qint64 id) const
{
    if (id < 1)
        return std::nullopt;
    const DbResult<std::optional<Asset>> row = AssetDao().findById(id);
    if (!row.ok()) {
        qWarning() << "transfer: an account could not be read:" << row.error();
        return std::nullopt;
    }
    return row.value();
}

void TransferState::scheduleInitialLoad()
{
    // The counters are copied now and compared when the load runs. If the user picks an out
    // account in between, m_outSeq goes from 0 to 1 and the load leaves that side alone.
    const int outSeq = m_outSeq;
    const int inSeq = m_inSeq;
    QTimer::singleShot(0, this, [this, outSeq, inSeq] { loadInitial(outSeq, inSeq); });
}

void TransferState::loadInitial(int outSeq, int inSeq)
{
    // A side the user set since the load was asked for keeps that choice.
    const auto apply = [&](const std::optional<Asset>& asset, bool isOut) {
        if ((isOut ? m_outSeq : m_inSeq) != (isOut ? outSeq : inSeq))
            return;
        if (asset)
            onSetAsset(asset, isOut);
    };
    // The first source that applies ends the search: the edited bill, a given in account, a given
    // out account, then the last transfer. With a given in account of 5 the last transfer is not
    // looked up, even if account 5 cannot be read.
    if (m_editBill) {
        apply(readAsset(m_editBill->fromid), true);
        apply(readAsset(m_editBill->targetid), false);
        return;
    }
    if (m_initInId && *m_initInId >= 1) {
        apply(readAsset(*m_initInId), false);
        return;
    }
    if (m_initOutId && *m_initOutId >= 1) {
        apply(readAsset(*m_initOutId), true);
        return;
    }
    const DbResult<qint64> last = BillDao().findLastBillOfTransfer(
        AccountManager::instance().userId(), BookManager::instance().getCurrentBookId());
    if (!last.ok()) {
        qWarning() << "transfer: the last transfer could not be read:" << last.error();
        return;
    }
    std::optional<Asset> asset = readAsset(last.value());
    if (asset && asset->status == Asset::kStatusHidden)
        return;
    apply(asset, true);
}

// A null account passes the check and clears the side. The counters are not raised here, so the
// first load's own writes do not pass for choices of the user.
bool TransferState::onSetAsset(const std::optional<Asset>& asset, bool isOut)
{
    if (isOut) {
        const std::optional<Asset>& in = m_entry.inAsset();
        if (asset && in && in->assetId == asset->assetId) {
            toast(S::transfer_asset_can_not_same());
            return false;
        }
        m_entry.changeAsset(Bill::kTransfer, asset);
    } else {
        const std::optional<Asset> out = outAsset();
        if (asset && out && out->assetId == asset->assetId) {
            toast(S::transfer_asset_can_not_same());
            return false;
        }
        m_entry.setInAsset(asset);
        const bool credit = asset && asset->type == Asset::kTypeCredit;
        // On an edited bill the mark follows the bill's saved type, not the account: a credit card
        // put into a saved plain transfer shows the row switched off, while on a new bill it
        // switches the mark on.
        if (m_editBill) {
            const bool repay = m_editBill->type == Bill::kCreditRepay;
            m_showHuanKuan = repay || credit;
            m_isHuanKuan = repay;
        } else {
            m_showHuanKuan = credit;
            m_isHuanKuan = credit;
        }
    }
    Q_EMIT changed();
    if (m_showHuanKuan && m_isHuanKuan && !m_editBill && !KV::getSysBool(QString::fromLatin1(kTipShownKey))) {
        // Saved before the signal, so the tip is asked for once even if another change follows at
        // once.
        KV::saveSysBool(QString::fromLatin1(kTipShownKey), true);
        Q_EMIT huanKuanTipWanted();
    }
    report();
    return true;
}

void TransferState::chooseAsset(const std::optional<Asset>& asset, bool isOut)
{
    ++(isOut ? m_outSeq : m_inSeq);
    onSetAsset(asset, isOut);
}

void TransferState::switchAsset()
{
    ++m_outSeq;
    ++m_inSeq;
    // Copies are needed: inAsset() returns a reference to the editor's own value, which is
    // overwritten below.
    const std::optional<Asset> a = outAsset();
    const std::optional<Asset> b = inAsset();
    // Both sides take their new accounts first, so neither is refused as
    // the other's.
    m_entry.changeAsset(Bill::kTransfer, b);
    m_entry.setInAsset(a);
    // With A out and B in, the entry now holds B out and A in, so both calls pass the check. They
    // are still needed to derive the mark from the new in account and to report it.
    onSetAsset(b, true);
    onSetAsset(a, false);
}

void TransferState::toggleIsHuanKuan()
{
    m_isHuanKuan = !m_isHuanKuan;
    Q_EMIT changed();
    report();
}

void TransferState::report()
{
    if (m_onHuanKuan)
        m_onHuanKuan(reported());
}

} // namespace zv
