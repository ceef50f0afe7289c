/*
 * Assembles the bill editor and routes input between its parts. initState() builds the app bar,
 * tab pages, remark line, fee line, chips and keypad from top to bottom, then hands the page state
 * and the presenter callbacks into these widgets. Chips, tab pages and keypad work on one shared
 * BillEditorState entry; a save goes from the keypad to the page state, and the handler set here
 * passes it to a hook or the presenter. The keypad and the image panel take turns in the same
 * place. The page takes the keyboard focus itself when no field inside it has it, so that typed
 * keys reach the keypad.
 */
#include "ui/bill/submit_bill_page.h"

#include "core/responsive.h"
#include "core/toast.h"
#include "core/user_api_configs.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "ui/asset/submit/choose_asset_sheet_widget.h"
#include "ui/bill/submit/add_bill_action_chip.h"
#include "ui/bill/submit/bill_editor_state.h"
#include "ui/bill/submit/bill_flag_chip.h"
#include "ui/bill/submit/bill_image_chip.h"
#include "ui/bill/submit/calculate_panel.h"
#include "ui/bill/submit/currency_chip_widget.h"
#include "ui/bill/submit/submit_trans_fee_layout.h"
#include "ui/bill/submit/transfer_page.h"
#include "ui/billflag/bill_flag_dialog.h"
#include "ui/image/image_panel_state.h"
#include "ui/image/image_panel_widget.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/display/scroll_edge_fade.h"
#include "ui/kit/picker/date_picker_widget.h"
#include "ui/kit/show_sheet.h"
#include "ui/bill/category/choose_category_page.h"
#include "ui/bill/submit/coupon_chip_widget.h"
#include "ui/bill/submit/fee_chip_widget.h"
#include "ui/bill/submit/submit_bao_xiao_widget.h"
#include "ui/bill/submit/submit_bill_add_cate_action.h"
#include "ui/bill/submit/submit_bill_asset_widget.h"
#include "ui/bill/submit/submit_bill_book_widget.h"
#include "ui/bill/submit/submit_bill_page_state.h"
#include "ui/bill/submit/submit_bill_presenter.h"
#include "ui/bill/submit/submit_bill_tab_widget.h"
#include "ui/bill/submit/submit_remark_and_money_widget.h"
#include "ui/kit/display/window_size_watcher.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/theme/theme_helper.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

namespace zv {

// One set for the whole process, shared by the pages. A hook that is set replaces the page's own
// step for saving, choosing a currency or choosing an account; the tab page hook may also return
// null to get the built-in page.
SubmitBillPage::Hooks& SubmitBillPage::hooks()
{
    static Hooks instance;
    return instance;
}

void SubmitBillPage::open(QWidget* context, std::optional<QDateTime> billTime, std::optional<Bill> editBill,
                          std::optional<qint64> initAssetId, int initType,
                          std::optional<qint64> transferInAssetId)
{
    openWith(context, SubmitBillArgs{std::move(billTime), std::move(editBill), initAssetId, initType,
                                     transferInAssetId});
}

void SubmitBillPage::openWith(QWidget* context, SubmitBillArgs args)
{
    gotoPage(context, BasePage::create<SubmitBillPage>(std::move(args)));
}

SubmitBillPage::SubmitBillPage(Key key, SubmitBillArgs args, QWidget* parent)
    : BasePage(key, parent), m_state(new SubmitBillPageState(std::move(args), this))
{
    setObjectName(QStringLiteral("SubmitBillPage"));
    // The page itself must be able to hold the focus, or keyPressEvent() would get no keys for the
    // keypad. The attribute below does the same for text that arrives through an input method.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
}

SubmitBillPage::~SubmitBillPage() = default;

void SubmitBillPage::initState()
{
    SubmitBillPageState& state = *m_state;
    BillEditorState& entry = state.entry();
    // Comes first because the widgets below are built from the tabs, bill type and amount that the
    // state holds.
    state.start();

    const ThemeData& theme = ThemeHelper::currentTheme();
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, theme.scaffoldBackground);
    setPalette(pal);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    // App bar: the tabs of a new bill, else the edit title.
    ZVAppBar::Params bar;
    bar.closeIcon = KitIcon::Kind::Close;
    bar.backgroundColor = theme.cardColor;
    bar.centerTitle = true;
    if (state.isEdit()) {
        bar.title = S::title_edit_bill();
    } else {
        // Made for a new bill alone, so m_tabs stays null while editing and selectTab() tests it.
        m_tabs = new SubmitBillTabWidget(state.tabTitles(), state.firstIndex(), entry,
                                         [this](int index) { selectTab(index); });
        bar.titleWidget = m_tabs;
    }
    m_addCate = new SubmitBillAddCateAction(entry);
    bar.actions = {m_addCate};
    m_appBar = new ZVAppBar(std::move(bar), this);
    page->addWidget(m_appBar);
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("submit_bill_body"));
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // On a desktop window the editor keeps to a readable column, so the
    // keypad's keys stay a size to aim at instead of a quarter of the screen
    // each; phones and tablets keep it as wide as the window.
    auto* body = new ReadableColumn(m_body);
    page->addWidget(body, 1);
    const auto followWindow = [body] {
        body->setColumnWidth(Responsive::isDesktop(QSizeF(body->window()->size())) ? ReadableColumn::kWidth
                                                                                   : QWIDGETSIZE_MAX);
    };
    new WindowSizeWatcher(body, followWindow);
    followWindow();

    // The page of each tab.
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("submit_bill_pages"));
    m_pages->setAutoFillBackground(true);
    QPalette cardPal = m_pages->palette();
    cardPal.setColor(QPalette::Window, theme.cardColor);
    m_pages->setPalette(cardPal);
    // Pages go in by tab order, as selectTab() uses one index for the stack, the tabs and
    // typeOfPage().
    for (int i = 0; i < state.tabTitles().size(); ++i)
        m_pages->addWidget(buildTabPage(i));
    m_pages->setCurrentIndex(state.firstIndex());
    column->addWidget(m_pages, 1);

    m_remarkLine = new SubmitRemarkAndMoneyWidget(
        entry, [this] { onClick(); }, this);
    m_remarkLine->setRemark(state.initialRemark());
    // The chip also serves a save that needs a conversion, so it exists
    // even while it is not shown.
    m_currencyChip = new CurrencyChipWidget(
        entry,
        [this](const CurrencyValues& values) {
            m_state->updateCalculateValue(SubmitBillPageState::startText(values.srcValue));
        },
        [this] { onClick(); });
    m_remarkLine->setCurrencyChip(m_currencyChip);
    m_currencyChip->setVisible(UserApiConfigs::isMultiCurrencyOpen());
    column->addWidget(m_remarkLine);
    m_feeLayout = new SubmitTransFeeLayout(entry, this);
    connect(m_feeLayout, &SubmitTransFeeLayout::tapped, this, [this] { onClick(); });
    column->addWidget(m_feeLayout);
    column->addWidget(buildChipsRow());

    CalculatePanel::Params keypad;
    keypad.billType = entry.billType();
    keypad.state.showMore = !state.isEdit();
    keypad.state.initValue = CalculatePanelState::calculateValue(entry.money());
    keypad.state.onValueChanged = [this](double value, const QString& text) {
        m_state->onKeypadInput(value, text);
    };
    keypad.state.onSave = [this](bool isMore, double value) { m_state->onSave(isMore, value); };
    m_keypad = new CalculatePanel(std::move(keypad), this);
    column->addWidget(m_keypad);
    // The image panel takes the keypad's place while it is open; it is made
    // the first time it opens.

    state.setKeypadTextSetter([this](const QString& text) {
        if (m_keypad)
            m_keypad->setInputText(text);
    });
    SubmitBillPresenter::View view;
    view.remark = [this] { return remarkField() ? remarkField()->toPlainText() : QString(); };
    view.clearRemark = [this] {
        if (remarkField())
            remarkField()->clear();
    };
    view.close = [this] { PageNavigator::maybePop(this); };
    view.clearImages = [this] {
        if (m_imagePanel)
            m_imagePanel->state()->clearImages();
        // Waits for the next turn of the event loop. The chip is the timer's context object, so
        // the call is dropped if the chip is destroyed before then.
        if (m_imageChip)
            QTimer::singleShot(0, m_imageChip, [chip = m_imageChip] { chip->refreshCount(); });
    };
    view.chooseCurrency = [this](const std::optional<QString>& currency) {
        if (hooks().chooseCurrency) {
            hooks().chooseCurrency(this, currency);
            return;
        }
        const int type = m_state->entry().billType();
        const bool transfer = type == Bill::kTransfer || type == Bill::kCreditRepay;
        // For a transfer or a repayment the currency passed in is dropped and the chip gets
        // nullopt instead.
        m_currencyChip->onChooseCurrency(transfer ? std::nullopt : currency);
    };
    m_presenter = new SubmitBillPresenter(state, std::move(view), this);
    // The hook is looked up at each save, so one set after the page was built still takes effect.
    // It gets the amount as well; the presenter is told just whether another bill follows.
    state.setSaveHandler([this](bool isMore, double value) {
        if (hooks().save)
            hooks().save(this, isMore, value);
        else
            m_presenter->onSave(isMore);
    });
    connect(&entry, &BillEditorState::billTypeChanged, this,
            [this](int type) { m_keypad->setBillType(type); });

    // The signal covers the whole application, other windows and sheets included. onFocusChanged()
    // sorts out the moves that concern this page.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { onFocusChanged(now); });
    QTimer::singleShot(0, this, [this] { m_state->afterFirstFrame(); });
}

QWidget* SubmitBillPage::buildTabPage(int index)
{
    if (hooks().buildTabPage) {
        if (QWidget* page = hooks().buildTabPage(this, index))
            return page;
    }
    const int type = m_state->typeOfPage(index);
    // Everything but a transfer or a repayment gets the category page. The category starts at -1
    // for a new bill and also for an edited bill without a category.
    if (type != Bill::kTransfer && type != Bill::kCreditRepay) {
        const std::optional<Bill>& edited = m_state->editBill();
        const qint64 initialCategory = edited ? edited->cateid.value_or(-1) : -1;
        return new ChooseCategoryPage(
            m_state->entry(), type, initialCategory,
            [this](const std::optional<Category>& category) { loadAssetByChooseCategory(category); });
    }
    const std::optional<Bill>& edited = m_state->editBill();
    const SubmitBillArgs& args = m_state->args();
    // An edited bill brings its own accounts, which TransferState reads from the bill, so the two
    // ids of the arguments are passed on for a new bill alone. The pointer is kept for
    // selectTab().
    m_transferPage = new TransferPage(
        m_state->entry(), edited ? std::nullopt : args.initAssetId,
        edited ? std::nullopt : args.transferInAssetId,
        [this](bool isHuanKuan) { onTransferHuanKuan(isHuanKuan); }, edited);
    return m_transferPage;
}

void SubmitBillPage::onTransferHuanKuan(bool isHuanKuan)
{
    // The transfer page is built with the other tabs; its report counts only
    // while the bill is a transfer.
    const int type = m_state->entry().billType();
    if (type == Bill::kTransfer || type == Bill::kCreditRepay)
        m_state->onBillTypeChanged(isHuanKuan ? Bill::kCreditRepay : Bill::kTransfer);
}

void SubmitBillPage::loadAssetByChooseCategory(const std::optional<Category>& category)
{
    onClick();
    m_state->loadAssetByChooseCategory(category);
}

QWidget* SubmitBillPage::buildChipsRow()
{
    BillEditorState& entry = m_state->entry();
    const int spacing = CalculatePanelState::getButtonMargin(QSizeF(window()->size()));
    const QMargins margin(0, 0, spacing, 0);

    auto* scroll = new QScrollArea(this);
    m_chipsRow = scroll;
    scroll->setObjectName(QStringLiteral("chips_row"));
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    // No bar under the chips: the row moves by itself to a switched chip,
    // and the wheel scrolls it sideways.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Wheel events arrive at the viewport rather than at the scroll area, so this is the widget to
    // watch.
    scroll->viewport()->installEventFilter(this);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    // The extra 16 px are the row's margins of 8 px above and 8 px below the chips.
    scroll->setFixedHeight(AbsBillChip::kHeight + 16);
    // Without a bar, the faded edge says that more chips lie past it.
    new ScrollEdgeFade(
        scroll, [] { return ThemeHelper::currentTheme().scaffoldBackground; }, Qt::Horizontal);
    auto* host = new QWidget;
    host->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(host);
    m_chipsLayout = row;
    row->setContentsMargins(spacing, 8, spacing, 8);
    row->setSpacing(0);

    // Which chips exist depends on the bill, the login and the user's switches. A chip left out
    // keeps a null pointer, which scrollChipsLayout(), chooseBook() and switchImage() allow for.
    if (m_state->showAsset()) {
        m_assetChip = new SubmitBillAssetWidget(entry, margin, [this] { showChooseAssetSheet(); });
        row->addWidget(m_assetChip);
    }
    if (AccountManager::instance().isLogin()) {
        auto* book = new SubmitBillBookWidget(entry, margin);
        m_bookChip = book;
        row->addWidget(book);
    }
    m_dateChip = new AddBillActionChip(AbsBillChip::Params{true, QString(), {}, S::bill_time(), margin},
                                       [this] { showDatePicker(); });
    m_dateChip->setObjectName(QStringLiteral("date_chip"));
    const auto refreshDate = [this] {
        // Starts from the chip's present parameters and changes just the labels. A margin that the
        // size watcher has set meanwhile is thus kept.
        AbsBillChip::Params p = m_dateChip->chip();
        p.label = SubmitBillPageState::printDate(m_state->entry().date(), m_state->switches().timeOpen);
        p.spokenLabel = S::bill_time() + QLatin1Char(' ') + p.label;
        m_dateChip->setChip(p);
    };
    refreshDate();
    // The chip is the connection's context, so refreshDate is not called once the chip is gone.
    connect(&entry, &BillEditorState::dateChanged, m_dateChip, refreshDate);
    row->addWidget(m_dateChip);
    m_baoxiaoChip = new SubmitBaoXaioWidget(entry, margin, [this](bool on) {
        onClick();
        m_state->onBaoxiaoChanged(on);
    });
    row->addWidget(m_baoxiaoChip);
    if (m_state->switches().imageOpen) {
        m_imageChip = new BillImageChip(
            entry, [this] { return int(m_state->imageItems().size()); }, margin, [this] { switchImage(); });
        row->addWidget(m_imageChip);
    }
    m_feeChip = new FeeChipWidget(entry, margin, [this] { switchTransfee(); });
    row->addWidget(m_feeChip);
    if (m_state->switches().couponOpen) {
        m_couponChip = new CouponChipWidget(entry, margin, [this] { switchCoupon(); });
        row->addWidget(m_couponChip);
    }
    if (m_state->switches().flagOpen) {
        m_flagChip = new BillFlagChip(entry, margin, [this] { openBillFlagDialog(); });
        row->addWidget(m_flagChip);
    }
    row->addSpacing(spacing);
    // Takes up the room left over, so that a few chips on a wide window stay together at the left.
    row->addStretch(1);
    // The spacing follows the window's class, which is known once the page
    // sits in its window.
    new WindowSizeWatcher(scroll, [this, row] {
        const int m = CalculatePanelState::getButtonMargin(QSizeF(window()->size()));
        row->setContentsMargins(m, 8, m, 8);
        // The gap between chips sits in their own right margins, since the row's spacing is 0. New
        // spacing therefore has to be written into the chips as well as into the row's margins.
        for (AbsBillChip* chip : findChildren<AbsBillChip*>()) {
            AbsBillChip::Params p = chip->chip();
            p.margin = QMargins(0, 0, m, 0);
            chip->setChip(p);
        }
    });
    scroll->setWidget(host);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

QPlainTextEdit* SubmitBillPage::remarkField() const
{
    return m_remarkLine ? m_remarkLine->remarkField() : nullptr;
}

void SubmitBillPage::selectTab(int index)
{
    // Also keeps typeOfPage() from being asked about a tab that does not exist.
    if (index < 0 || index >= m_pages->count())
        return;
    m_pages->setCurrentIndex(index);
    if (m_tabs)
        m_tabs->setCurrentIndex(index);
    // The state hears of the tab before the repayment mark is applied, because
    // onTransferHuanKuan() looks at the entry's bill type and does nothing unless it is a transfer
    // or a repayment.
    m_state->onPageChange(index);
    const int type = m_state->typeOfPage(index);
    // Reports made while another tab was open were dropped, so the present one is applied on
    // arrival. If the first load has already put a credit card on the in side, the bill becomes
    // kCreditRepay here.
    if (m_transferPage && (type == Bill::kTransfer || type == Bill::kCreditRepay))
        onTransferHuanKuan(m_transferPage->state().reported());
}

// Run by the chips and choosers before or after their own step, so that the remark field gives up
// the focus and the keypad is back in place of the image panel.
void SubmitBillPage::onClick()
{
    hideSoftKeyboard();
    hideImagePanel();
}

void SubmitBillPage::hideSoftKeyboard()
{
    // Moving the focus to the page takes it from the remark field and sends the next typed keys to
    // the keypad.
    if (remarkHasFocus())
        setFocus(Qt::OtherFocusReason);
}

void SubmitBillPage::switchTransfee()
{
    // Flips the entry first, so that feeCheck() below gives the new value and a chip just switched
    // on gets its extra room.
    m_state->switchTransfee();
    scrollChipsLayout(m_feeChip, m_state->entry().feeCheck());
    onClick();
}

void SubmitBillPage::switchCoupon()
{
    m_state->switchCoupon();
    scrollChipsLayout(m_couponChip, m_state->entry().couponCheck());
    onClick();
}

void SubmitBillPage::switchImage()
{
    hideSoftKeyboard();
    BillEditorState& entry = m_state->entry();
    // Closing: the panel's items are copied into the state, from which the chip takes its count.
    // While the images are not ready the close is refused and imageCheck() stays true, so
    // onClick() leaves the panel open in that case too.
    if (entry.imageCheck() && m_imagePanel) {
        if (!m_imagePanel->state()->isImagePrepared()) {
            toast(S::bill_image_is_uploading());
            return;
        }
        m_state->setImageItems(m_imagePanel->state()->fileItems());
    }
    // The entry's flag is the record of whether the panel is open; hideImagePanel() goes by it as
    // well.
    entry.setImageCheck(!entry.imageCheck());
    const bool open = entry.imageCheck();
    if (open) {
        m_state->hideTransfeeLayout();
        // Made once from the images the state holds, then hidden and shown again. Its own list
        // therefore lasts from one opening to the next.
        if (!m_imagePanel) {
            ImagePanelWidget::Params params;
            params.images = m_state->imageItems();
            m_imagePanel = new ImagePanelWidget(std::move(params), this);
            m_imagePanel->setObjectName(QStringLiteral("bill_image_panel"));
            // The cast relies on the QVBoxLayout that initState() gave to m_body. The panel is
            // added behind the keypad, and as a hidden widget takes no room in a layout, it
            // appears right where the keypad was.
            static_cast<QVBoxLayout*>(m_body->layout())->addWidget(m_imagePanel);
        }
        m_keypad->hide();
        m_imagePanel->show();
    } else {
        if (m_imagePanel)
            m_imagePanel->hide();
        m_keypad->show();
    }
    if (m_imageChip)
        m_imageChip->refreshCount();
    scrollChipsLayout(m_imageChip, open);
}

void SubmitBillPage::hideImagePanel()
{
    // switchImage() is a toggle, so without this test a call with the panel closed would open it.
    if (m_state->entry().imageCheck())
        switchImage();
}

void SubmitBillPage::showDatePicker()
{
    onClick();
    QPointer<SubmitBillPage> self(this);
    SheetOptions options;
    options.enableDrag = false;
    openSheet(
        this,
        [self](QWidget* sheet) -> QWidget* {
            // The page may be gone by the time the sheet asks for its content.
            if (!self)
                return nullptr;
            DatePickerParams params;
            params.initDate = self->m_state->entry().date();
            params.withTime = self->m_state->switches().timeOpen;
            params.showQuickDates = true;
            QPointer<QWidget> sheetRef(sheet);
            return new DatePickerWidget(
                params,
                [self, sheetRef](const QDateTime& date) {
                    // The new date reaches the chip by way of the entry's dateChanged signal, so
                    // nothing here has to update the label.
                    if (self)
                        self->m_state->entry().setDate(date);
                    if (sheetRef)
                        closeSheet(sheetRef);
                },
                [sheetRef] {
                    if (sheetRef)
                        closeSheet(sheetRef);
                });
        },
        options);
}

void SubmitBillPage::openBillFlagDialog()
{
    scrollChipsLayout(m_flagChip, false);
    QPointer<SubmitBillPage> self(this);
    BillEditorState& entry = m_state->entry();
    // Flag and type are copied now, so that building the dialog does not depend on the page still
    // being there.
    const int flag = entry.billFlag();
    const int type = entry.billType();
    openSheet(this, [self, flag, type](QWidget*) -> QWidget* {
        return new BillFlagDialog(flag, type, [self](bool flagOn, int bits) {
            if (!self)
                return;
            self->m_state->entry().setBillFlag(bits);
            // The bits are stored in either case; the rest concerns a change of the feature's own
            // switch.
            if (flagOn == self->m_state->switches().flagOpen)
                return;
            self->m_state->setFlagOpen(flagOn);
            if (!flagOn && self->m_flagChip) {
                // Hidden at once because deleteLater() waits for the event loop. The pointer is
                // cleared so that later calls do not reach a deleted chip.
                self->m_flagChip->hide();
                self->m_flagChip->deleteLater();
                self->m_flagChip = nullptr;
            }
        });
    });
}

void SubmitBillPage::showChooseAssetSheet()
{
    onClick();
    // onClick() has run by then, so even a refused tap closes the keyboard and the image panel.
    if (m_state->isEdit() && !m_state->canChangeAsset()) {
        toast(S::bill_reimbursed_account_locked());
        return;
    }
    const int type = m_state->entry().billType();
    if (hooks().chooseAsset) {
        hooks().chooseAsset(this, type);
        return;
    }
    QPointer<SubmitBillPage> self(this);
    openSheet(this, [self, type](QWidget* sheet) -> QWidget* {
        ChooseAssetSheetWidget::Options options;
        options.title = type == Bill::kIncome ? S::choose_asset_for_income() : S::choose_asset_for_outcome();
        // Lets the chooser hand back nullopt, which goes through onAssetChosen() like an account.
        options.canChooseNull = true;
        QPointer<QWidget> sheetRef(sheet);
        return BasePage::create<ChooseAssetSheetWidget>(
            [self, sheetRef](const std::optional<Asset>& asset) {
                if (sheetRef)
                    closeSheet(sheetRef);
                if (self)
                    self->onAssetChosen(asset);
            },
            options);
    });
}

// Slides the row until the chip's right edge shows, with 28 px more when it is being switched on.
// In a viewport 360 px wide at position 0, a chip at x = 330 with a width of 80 ends at 410;
// switched on this counts as 438, so the row slides to 78. A chip whose right edge is already in
// view does not move the row.
void SubmitBillPage::scrollChipsLayout(QWidget* chip, bool on)
{
    if (!chip || !m_chipsRow || chip->isHidden())
        return;
    const int right = chip->x() + chip->width() + (on ? 28 : 0);
    QScrollBar* bar = m_chipsRow->horizontalScrollBar();
    const int width = m_chipsRow->viewport()->width();
    if (right - bar->value() < width)
        return;
    // No start value is set, so the animation begins at the bar's present position. It deletes
    // itself when it stops.
    auto* slide = new QPropertyAnimation(bar, "value", bar);
    slide->setDuration(200);
    slide->setEasingCurve(QEasingCurve::InOutCubic);
    slide->setEndValue(right - width);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void SubmitBillPage::onAssetChosen(const std::optional<Asset>& asset)
{
    // Set before the account, so that it already holds while onSetAsset() runs.
    m_state->setExplicitAsset(true);
    m_state->onSetAsset(m_state->entry().billType(), asset);
}

void SubmitBillPage::chooseBook()
{
    // Does the same as a tap on the chip. Without a login there is no book chip; the cast then
    // gives null and nothing happens.
    if (auto* book = qobject_cast<SubmitBillBookWidget*>(m_bookChip))
        book->chooseBook();
}

void SubmitBillPage::openCategoryManage()
{
    if (auto* action = qobject_cast<SubmitBillAddCateAction*>(m_addCate))
        action->onTap();
}

bool SubmitBillPage::eventFilter(QObject* watched, QEvent* event)
{
    if (m_chipsRow && watched == m_chipsRow->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        // Takes the stronger axis, so a plain wheel scrolls the row as well as a sideways swipe.
        // One notch down is -120 in most mice, which moves the row 60 px to the right.
        const int step = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
        QScrollBar* bar = m_chipsRow->horizontalScrollBar();
        bar->setValue(bar->value() - step / 2);
        return true;
    }
    return BasePage::eventFilter(watched, event);
}

bool SubmitBillPage::remarkHasFocus() const
{
    const QWidget* focus = QApplication::focusWidget();
    // The focus may sit on a child of the text field, so descendants count too.
    return focus && remarkField() && (focus == remarkField() || remarkField()->isAncestorOf(focus));
}

void SubmitBillPage::keyPressEvent(QKeyEvent* event)
{
    // Keys go to the keypad unless the remark is being typed; the test order keeps a digit typed
    // there from also changing the amount. A key the keypad does not take is ignored, which lets
    // Qt pass it on to the parent widget.
    if (remarkHasFocus() || !m_keypad || !m_keypad->onKeyboardInput(*event)) {
        event->ignore();
        return;
    }
    event->accept();
}

void SubmitBillPage::inputMethodEvent(QInputMethodEvent* event)
{
    // Just the committed text counts. Text still being composed is not offered to the keypad.
    if (!remarkHasFocus() && m_keypad && m_keypad->onInputMethodText(event->commitString())) {
        event->accept();
        return;
    }
    BasePage::inputMethodEvent(event);
}

void SubmitBillPage::showEvent(QShowEvent* event)
{
    BasePage::showEvent(event);
    // Makes the keypad ready for typing as soon as the page shows, without taking the focus from a
    // remark being written.
    if (!remarkHasFocus())
        setFocus(Qt::OtherFocusReason);
}

void SubmitBillPage::onFocusChanged(QWidget* now)
{
    if (now && (now == this || isAncestorOf(now)))
        return;
    // Several focus changes within one turn of the event loop lead to a single check.
    if (m_reclaimPending)
        return;
    // Decided once the focus has settled: a closing sheet hands it on
    // after it has gone.
    m_reclaimPending = true;
    QTimer::singleShot(0, this, [this] {
        m_reclaimPending = false;
        reclaimFocus();
    });
}

void SubmitBillPage::reclaimFocus()
{
    // A hidden page must not pull the focus, and an overlay above the page needs it for its own
    // fields.
    if (!isVisible() || ModalOverlay::topOf(this))
        return;
    const QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == this || isAncestorOf(focus)))
        return;
    // Leaves the focus alone while another window has it. What remains is no focus at all, or a
    // widget of this window outside the page, and in both cases the page takes it back.
    if (focus && focus->window() != window())
        return;
    setFocus(Qt::OtherFocusReason);
}

} // namespace zv
