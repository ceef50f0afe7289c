#pragma once

#include "model/asset.h"
#include "model/bill.h"
#include "model/category.h"
#include "ui/bill/submit/submit_bill_args.h"
#include "ui/kit/base_page.h"

#include <QDateTime>
#include <QPointer>
#include <functional>
#include <optional>

class QHBoxLayout;
class QScrollArea;
class QStackedWidget;
class QPlainTextEdit;

namespace zv {

class AbsBillChip;
class AddBillActionChip;
class BillFlagChip;
class BillImageChip;
class CalculatePanel;
class CurrencyChipWidget;
class ImagePanelWidget;
class SubmitTransFeeLayout;
class TransferPage;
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
/// `Hooks` may replace the account chooser, the pages of the tabs, the save
/// flow and the currency conversion (tests, other entry forms).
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
                     std::optional<Bill> editBill = std::nullopt,
                     std::optional<qint64> initAssetId = std::nullopt, int initType = 0,
                     std::optional<qint64> transferInAssetId = std::nullopt);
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
    AddBillActionChip* dateChip() const { return m_dateChip; }
    BillImageChip* imageChip() const { return m_imageChip; }
    BillFlagChip* flagChip() const { return m_flagChip; }
    CurrencyChipWidget* currencyChip() const { return m_currencyChip; }
    SubmitTransFeeLayout* feeLayout() const { return m_feeLayout; }
    /// The image panel once it has been opened.
    ImagePanelWidget* imagePanel() const { return m_imagePanel; }
    /// The transfer tab's page; none without one.
    TransferPage* transferPage() const { return m_transferPage; }
    QScrollArea* chipsRow() const { return m_chipsRow; }

    /// Moves to the page of a tab (a tab tap).
    void selectTab(int index);
    /// The account chooser's answer.
    void onAssetChosen(const std::optional<Asset>& asset);
    /// Opens the book chooser.
    void chooseBook();
    /// The add-category action.
    void openCategoryManage();

    /// Hides the soft keyboard and closes the image panel (taps beside the
    /// remark field).
    void onClick();
    /// Gives the focus back to the keypad when the remark field has it.
    void hideSoftKeyboard();
    /// Opens or closes the image panel; closing waits for every upload.
    void switchImage();
    void hideImagePanel();
    /// The date chip: the date picker sheet.
    void showDatePicker();
    /// The flag chip: the flag dialog.
    void openBillFlagDialog();
    /// The account chip: the account chooser, unless the bill was reimbursed.
    void showChooseAssetSheet();
    /// Scrolls the chips row so that `chip` is in view (28 more when it was
    /// just switched on, for its mark).
    void scrollChipsLayout(QWidget* chip, bool on);

protected:
    void initState() override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildTabPage(int index);
    QWidget* buildChipsRow();
    void switchTransfee();
    void switchCoupon();
    void onTransferHuanKuan(bool isHuanKuan);
    /// The account of a category's newest bill (the category pages' pick).
    void loadAssetByChooseCategory(const std::optional<Category>& category);
    void updateAddCateAction();
    void onFocusChanged(QWidget* now);
    void reclaimFocus();
    bool remarkHasFocus() const;

    SubmitBillPageState* m_state = nullptr;
    SubmitBillPresenter* m_presenter = nullptr;
    ZVAppBar* m_appBar = nullptr;
    /// Everything under the app bar, in a column on a wide window.
    QWidget* m_body = nullptr;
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
    AddBillActionChip* m_dateChip = nullptr;
    BillImageChip* m_imageChip = nullptr;
    BillFlagChip* m_flagChip = nullptr;
    CurrencyChipWidget* m_currencyChip = nullptr;
    SubmitTransFeeLayout* m_feeLayout = nullptr;
    ImagePanelWidget* m_imagePanel = nullptr;
    TransferPage* m_transferPage = nullptr;
    QScrollArea* m_chipsRow = nullptr;
    QHBoxLayout* m_chipsLayout = nullptr;
    bool m_reclaimPending = false;
};

} // namespace zv
