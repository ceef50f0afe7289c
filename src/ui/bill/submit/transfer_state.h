#pragma once

#include "model/asset.h"
#include "model/bill.h"

#include <QObject>
#include <functional>
#include <optional>

namespace zv {

class BillEditorState;

/// The logic of the transfer page: the out account (the editor's account of
/// type 2, which repayments share) and the in account, their first values,
/// the swap and the repayment mark. It keeps no accounts of its own. After
/// every change of an account or of the mark it reports whether the bill
/// is a repayment.
///
/// The first accounts are read once the page has been drawn; a side the
/// user has set by then keeps the user's choice.
class TransferState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TransferState)

public:
    using OnHuanKuan = std::function<void(bool isHuanKuan)>;

    /// Device-wide: the repayment tip has been shown.
    static constexpr const char* kTipShownKey = "sys_credit_huankuan";

    TransferState(BillEditorState& entry, std::optional<qint64> initOutId, std::optional<qint64> initInId,
                  OnHuanKuan onHuanKuan, std::optional<Bill> editBill, QObject* parent = nullptr);

    std::optional<Asset> outAsset() const;
    const std::optional<Asset>& inAsset() const;
    bool showHuanKuan() const { return m_showHuanKuan; }
    bool isHuanKuan() const { return m_isHuanKuan; }
    /// What the editor hears: the row shown and switched on.
    bool reported() const { return m_showHuanKuan && m_isHuanKuan; }
    bool isEdit() const { return m_editBill.has_value(); }

    /// Schedules the first accounts for the next turn of the event loop.
    void scheduleInitialLoad();
    /// Reads the first accounts now, leaving sides changed since `outSeq`
    /// and `inSeq`.
    void loadInitial(int outSeq, int inSeq);
    int outSeq() const { return m_outSeq; }
    int inSeq() const { return m_inSeq; }

    /// Sets a side; refused with a toast when the account is the other
    /// side's. Whether it was set.
    bool onSetAsset(const std::optional<Asset>& asset, bool isOut);
    /// The user chose an account for a side in the chooser.
    void chooseAsset(const std::optional<Asset>& asset, bool isOut);
    /// The swap button.
    void switchAsset();
    /// The repayment row or its switch.
    void toggleIsHuanKuan();

Q_SIGNALS:
    /// Anything shown changed.
    void changed();
    /// The repayment tip should be shown now (the key is already set).
    void huanKuanTipWanted();

private:
    std::optional<Asset> readAsset(qint64 id) const;
    void report();

    BillEditorState& m_entry;
    std::optional<qint64> m_initOutId;
    std::optional<qint64> m_initInId;
    OnHuanKuan m_onHuanKuan;
    std::optional<Bill> m_editBill;
    bool m_showHuanKuan = false;
    bool m_isHuanKuan = false;
    int m_outSeq = 0;
    int m_inSeq = 0;
};

} // namespace zv
