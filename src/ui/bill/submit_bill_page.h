#pragma once

#include "model/asset.h"
#include "model/bill.h"
#include "ui/bill/submit/submit_bill_args.h"
#include "ui/kit/base_page.h"

#include <QDateTime>
#include <QPointer>
#include <functional>
#include <optional>

class QHBoxLayout;
class QStackedWidget;
class QPlainTextEdit;

namespace zv {

class AbsBillChip;
class CalculatePanel;
class FeeChipWidget;
class CouponChipWidget;
class SubmitBaoXaioWidget;
class SubmitBillAssetWidget;
class SubmitBillPageState;
class SubmitBillPresenter;
class SubmitBillTabWidget;
class SubmitRemarkAndMoneyWidget;
class ZVAppBar;

/// The bill editor: the full-window page on which one bill is entered or an
/// existing one changed. The app bar holds the tabs of a new bill (Expense,
/// Income and, with accounts shown, Transfer; an edited bill keeps its one
/// kind), then come the page of the tab, the remark and amount line, the
/// chips and the amount keypad. Typed keys go to the keypad unless the
/// remark field has the focus; after a sheet or dialog closes the keys come
/// back to the keypad without a click.
///
/// Its logic lives in `SubmitBillPageState`, saving in `SubmitBillPresenter`.
/// Choosing an account, the pages of the tabs and the currency conversion
/// are supplied by `Hooks` until their screens fill them; without them a tap
/// does nothing.
class SubmitBillPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SubmitBillPage)

public:
    /// Services the editor takes from other screens.
    struct Hooks
    {
        /// Opens the account chooser for the bill type; the chooser reports
        /// with `onAssetChosen`.
        std::function<void(SubmitBillPage* page, int billType)> chooseAsset{};
        /// Builds the page of a tab: the category chooser or the transfer page.
        std::function<QWidget*(SubmitBillPage* page, int index)> buildTabPage{};
        /// Replaces the editor's own save flow (`isMore`: the keypad's again key).
        std::function<void(SubmitBillPage* page, bool isMore, double value)> save{};
        /// A save needs a currency conversion first: opens it for the
        /// currency (none without an account); the user saves again after.
        std::function<void(SubmitBillPage* page, const std::optional<QString>& currency)> chooseCurrency{};
    };
    static Hooks& hooks();

    /// Opens the editor on the page stack of `context` and returns at once.
    static void open(QWidget* context, std::optional<QDateTime> billTime = std::nullopt,
                     std::optional<Bill> editBill = std::nullopt, std::optional<qint64> initAssetId = std::nullopt,
                     int initType = 0, std::optional<qint64> transferInAssetId = std::nullopt);
    static void openWith(QWidget* context, SubmitBillArgs args);

    SubmitBillPage(Key key, SubmitBillArgs args, QWidget* parent = nullptr);
    ~SubmitBillPage() override;

    SubmitBillPageState& state() const { return *m_state; }
    SubmitBillPresenter& presenter() const { return *m_presenter; }
    CalculatePanel* keypad() const { return m_keypad; }
    ZVAppBar* appBar() const { return m_appBar; }
    /// The tabs of a new bill; none while editing.
    SubmitBillTabWidget* tabBar() const { return m_tabs; }
    QStackedWidget* pageArea() const { return m_pages; }
    SubmitRemarkAndMoneyWidget* remarkLine() const { return m_remarkLine; }
    QPlainTextEdit* remarkField() const;
    /// The add-category action of the app bar.
    QWidget* addCategoryAction() const { return m_addCate; }
    /// The chips in their row; a chip the editor leaves out is none.
    SubmitBillAssetWidget* assetChip() const { return m_assetChip; }
    AbsBillChip* bookChip() const { return m_bookChip; }
    SubmitBaoXaioWidget* baoxiaoChip() const { return m_baoxiaoChip; }
    FeeChipWidget* feeChip() const { return m_feeChip; }
    CouponChipWidget* couponChip() const { return m_couponChip; }

    /// Moves to the page of a tab (a tab tap).
    void selectTab(int index);
    /// The account chooser's answer.
    void onAssetChosen(const std::optional<Asset>& asset);
    /// Opens the book chooser.
    void chooseBook();
    /// The add-category action.
    void openCategoryManage();

protected:
    void initState() override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildTabPage(int index);
    QWidget* buildChipsRow();
    void updateAddCateAction();
    void onFocusChanged(QWidget* now);
    void reclaimFocus();
    bool remarkHasFocus() const;

    SubmitBillPageState* m_state = nullptr;
    SubmitBillPresenter* m_presenter = nullptr;
    ZVAppBar* m_appBar = nullptr;
    SubmitBillTabWidget* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    SubmitRemarkAndMoneyWidget* m_remarkLine = nullptr;
    CalculatePanel* m_keypad = nullptr;
    QWidget* m_addCate = nullptr;
    SubmitBillAssetWidget* m_assetChip = nullptr;
    AbsBillChip* m_bookChip = nullptr;
    SubmitBaoXaioWidget* m_baoxiaoChip = nullptr;
    FeeChipWidget* m_feeChip = nullptr;
    CouponChipWidget* m_couponChip = nullptr;
    bool m_reclaimPending = false;
};

} // namespace zv
