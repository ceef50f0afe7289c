#pragma once

#include "net/upload/file_item.h"
#include "ui/bill/submit/bill_editor_state.h"
#include "ui/bill/submit/submit_bill_args.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

namespace zv {

/// The logic of the bill editor page, kept apart from its widgets: how it
/// starts from its arguments (type, tabs, account, book, amounts), how an
/// account is set, how the bill type changes and where each keypad edit
/// goes. The entry itself lives in `entry()`.
///
/// Start: `start` runs before the page is first drawn, `afterFirstFrame`
/// right after (the page schedules it with a zero delay): the book of an
/// edited bill and the starting amount, fee and coupon texts.
class SubmitBillPageState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SubmitBillPageState)

public:
    /// The user's switches, read once when the page starts.
    struct Switches
    {
        bool assetOpen = false;
        bool imageOpen = false;
        bool timeOpen = false;
        bool flagOpen = false;
        bool couponOpen = false;
    };

    /// Saving is not part of this class: the save flow is given here.
    using SaveHandler = std::function<void(bool isMore, double value)>;

    explicit SubmitBillPageState(SubmitBillArgs args, QObject* parent = nullptr);

    BillEditorState& entry() { return m_entry; }
    const BillEditorState& entry() const { return m_entry; }
    const SubmitBillArgs& args() const { return m_args; }
    const std::optional<Bill>& editBill() const { return m_args.editBill; }
    bool isEdit() const { return m_args.editBill.has_value(); }

    /// Steps before the first frame: type, date, flag, remark, switches,
    /// tabs and the initial account.
    void start();
    /// Steps right after the first frame: the book, the currency values of
    /// an edited bill and the starting texts (two decimals, no grouping).
    void afterFirstFrame();
    bool hasStarted() const { return m_started; }
    /// Whether the steps after the first frame have run.
    bool isReady() const { return m_ready; }

    const Switches& switches() const { return m_switches; }
    /// The flag dialog switched the feature off (or on).
    void setFlagOpen(bool on) { m_switches.flagOpen = on; }
    /// Accounts are shown: somebody is signed in and accounts are on.
    bool showAsset() const;
    const QStringList& tabTitles() const { return m_tabTitles; }
    int firstIndex() const { return m_firstIndex; }
    /// The bill type a tab stands for: 0, 1 and 2 for a new bill; the
    /// edited bill's own type otherwise.
    int typeOfPage(int index) const;

    qint64 bookId() const { return m_bookId; }
    const QString& initialRemark() const { return m_remark; }
    double startTotal() const { return m_startTotal; }
    double startFeeOrCoupon() const { return m_startFeeOrCoupon; }
    const std::optional<Asset>& initAsset() const { return m_initAsset; }
    bool explicitAsset() const { return m_explicitAsset; }
    void setExplicitAsset(bool on) { m_explicitAsset = on; }
    const QList<FileItemPtr>& imageItems() const { return m_imageItems; }
    void clearImageItems() { m_imageItems.clear(); }
    /// The edited bill, changed in place by a save; none for a new bill.
    Bill* editBillRecord() { return m_args.editBill ? &*m_args.editBill : nullptr; }
    /// After "again": the page enters a new bill from now on.
    void forgetEditBill() { m_args.editBill.reset(); }

    /// Sets an account for a type (all three of spending, income and
    /// transfer with `isInit`). An account of another user is refused with
    /// a toast; false then.
    bool onSetAsset(int type, const std::optional<Asset>& asset, bool isInit = false);
    void onBillTypeChanged(int type);
    /// The page view moved to a page: the type of that page.
    void onPageChange(int index);
    /// The reimbursement chip: 5 when on, 0 when off.
    void onBaoxiaoChanged(bool on);
    /// Every change of the keypad text: into the fee or the coupon while one
    /// of them is being typed, else into the amount (with the converted
    /// amounts following it).
    void onKeypadInput(double value, const QString& text);
    /// The keypad's save or again key.
    void onSave(bool isMore, double value);

    /// What sets the keypad's text; nothing until the keypad exists.
    void setKeypadTextSetter(std::function<void(const QString&)> setter)
    {
        m_setKeypadText = std::move(setter);
    }
    void updateCalculateValue(const QString& text);
    void setSaveHandler(SaveHandler handler) { m_saveHandler = std::move(handler); }

    /// The text of a starting amount: two decimals, no grouping.
    static QString startText(double value);

    /// The date chip's text: "今天", "昨天" or "前天" by calendar day, else
    /// "MM-dd" in the current year and "yyyy-MM-dd" in another; with
    /// `withTime` a blank and "HH:mm" follow.
    static QString printDate(const QDateTime& date, bool withTime);

    /// The account of an edited bill may change unless it has been
    /// reimbursed.
    bool canChangeAsset() const;
    /// A category was picked: a new bill whose account the user has not
    /// chosen takes the account of the newest bill in that category (a
    /// hidden or missing one counts as none).
    void loadAssetByChooseCategory(const std::optional<Category>& category);

    /// After the fee chip flipped: on, the keypad types the fee and the
    /// coupon entry goes off; off, the keypad gets the amount back.
    void switchTransfee();
    /// After the coupon chip flipped, the same for the coupon.
    void switchCoupon();
    void closeFee();
    void closeCoupon();
    /// Both entries off (the image panel opens).
    void hideTransfeeLayout();

    void setImageItems(const QList<FileItemPtr>& items) { m_imageItems = items; }

private:
    void setupTabsAndPages();
    void onConfigOpenAsset();
    void loadInitAsset(qint64 assetId);
    void loadInitBook();

    SubmitBillArgs m_args;
    BillEditorState m_entry;
    Switches m_switches;
    QStringList m_tabTitles;
    int m_firstIndex = 0;
    qint64 m_bookId = -1;
    QString m_remark;
    double m_startTotal = 0;
    double m_startFeeOrCoupon = 0;
    std::optional<Asset> m_initAsset;
    bool m_explicitAsset = false;
    QList<FileItemPtr> m_imageItems;
    bool m_started = false;
    bool m_ready = false;
    std::function<void(const QString&)> m_setKeypadText;
    SaveHandler m_saveHandler;
};

} // namespace zv
