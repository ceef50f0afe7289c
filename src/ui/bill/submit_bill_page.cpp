#include "ui/bill/submit_bill_page.h"

#include "core/user_api_configs.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "ui/bill/submit/bill_editor_state.h"
#include "ui/bill/submit/calculate_panel.h"
#include "ui/bill/submit/choose_category_page.h"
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
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

SubmitBillPage::Hooks& SubmitBillPage::hooks()
{
    static Hooks instance;
    return instance;
}

void SubmitBillPage::open(QWidget* context, std::optional<QDateTime> billTime, std::optional<Bill> editBill,
                          std::optional<qint64> initAssetId, int initType, std::optional<qint64> transferInAssetId)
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
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
}

SubmitBillPage::~SubmitBillPage() = default;

void SubmitBillPage::initState()
{
    SubmitBillPageState& state = *m_state;
    BillEditorState& entry = state.entry();
    state.start();

    const ThemeData& theme = ThemeHelper::currentTheme();
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, theme.scaffoldBackground);
    setPalette(pal);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // App bar: the tabs of a new bill, else the edit title.
    ZVAppBar::Params bar;
    bar.closeIcon = KitIcon::Kind::Close;
    bar.backgroundColor = theme.cardColor;
    bar.centerTitle = true;
    if (state.isEdit()) {
        bar.title = S::title_edit_bill();
    } else {
        m_tabs = new SubmitBillTabWidget(state.tabTitles(), state.firstIndex(), entry,
                                         [this](int index) { selectTab(index); });
        bar.titleWidget = m_tabs;
    }
    m_addCate = new SubmitBillAddCateAction(entry);
    bar.actions = {m_addCate};
    m_appBar = new ZVAppBar(std::move(bar), this);
    column->addWidget(m_appBar);

    // The page of each tab.
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("submit_bill_pages"));
    m_pages->setAutoFillBackground(true);
    QPalette cardPal = m_pages->palette();
    cardPal.setColor(QPalette::Window, theme.cardColor);
    m_pages->setPalette(cardPal);
    for (int i = 0; i < state.tabTitles().size(); ++i)
        m_pages->addWidget(buildTabPage(i));
    m_pages->setCurrentIndex(state.firstIndex());
    column->addWidget(m_pages, 1);

    m_remarkLine = new SubmitRemarkAndMoneyWidget(entry, [] {}, this);
    m_remarkLine->setRemark(state.initialRemark());
    column->addWidget(m_remarkLine);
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
    // The image panel takes the keypad's place while it is open.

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
    view.chooseCurrency = [this](const std::optional<QString>& currency) {
        if (hooks().chooseCurrency)
            hooks().chooseCurrency(this, currency);
    };
    m_presenter = new SubmitBillPresenter(state, std::move(view), this);
    state.setSaveHandler([this](bool isMore, double value) {
        if (hooks().save)
            hooks().save(this, isMore, value);
        else
            m_presenter->onSave(isMore);
    });
    connect(&entry, &BillEditorState::billTypeChanged, this, [this](int type) { m_keypad->setBillType(type); });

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
    if (type != Bill::kTransfer && type != Bill::kCreditRepay)
        return new ChooseCategoryPage(m_state->entry(), type);
    // The transfer page takes this place.
    auto* empty = new QWidget;
    empty->setObjectName(QStringLiteral("transfer_page_area"));
    return empty;
}

QWidget* SubmitBillPage::buildChipsRow()
{
    BillEditorState& entry = m_state->entry();
    const int spacing = CalculatePanelState::getButtonMargin(QSizeF(window()->size()));
    const QMargins margin(0, 0, spacing, 0);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("chips_row"));
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setFixedHeight(AbsBillChip::kHeight + 16);
    auto* host = new QWidget;
    host->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(spacing, 8, spacing, 8);
    row->setSpacing(0);

    if (m_state->showAsset()) {
        m_assetChip = new SubmitBillAssetWidget(entry, margin, [this] {
            if (hooks().chooseAsset)
                hooks().chooseAsset(this, m_state->entry().billType());
        });
        row->addWidget(m_assetChip);
    }
    if (AccountManager::instance().isLogin()) {
        auto* book = new SubmitBillBookWidget(entry, margin);
        m_bookChip = book;
        row->addWidget(book);
    }
    m_baoxiaoChip = new SubmitBaoXaioWidget(entry, margin, [this](bool on) { m_state->onBaoxiaoChanged(on); });
    row->addWidget(m_baoxiaoChip);
    // Until the chips row switches the keypad between amount, fee and
    // coupon, a switch only redraws the editor.
    m_feeChip = new FeeChipWidget(entry, margin, [] {});
    row->addWidget(m_feeChip);
    if (m_state->switches().couponOpen) {
        m_couponChip = new CouponChipWidget(entry, margin, [] {});
        row->addWidget(m_couponChip);
    }
    row->addStretch(1);
    // The spacing follows the window's class, which is known once the page
    // sits in its window.
    new WindowSizeWatcher(scroll, [this, row] {
        const int m = CalculatePanelState::getButtonMargin(QSizeF(window()->size()));
        row->setContentsMargins(m, 8, m, 8);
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
    if (index < 0 || index >= m_pages->count())
        return;
    m_pages->setCurrentIndex(index);
    if (m_tabs)
        m_tabs->setCurrentIndex(index);
    m_state->onPageChange(index);
}

void SubmitBillPage::onAssetChosen(const std::optional<Asset>& asset)
{
    m_state->setExplicitAsset(true);
    m_state->onSetAsset(m_state->entry().billType(), asset);
}

void SubmitBillPage::chooseBook()
{
    if (auto* book = qobject_cast<SubmitBillBookWidget*>(m_bookChip))
        book->chooseBook();
}

void SubmitBillPage::openCategoryManage()
{
    if (auto* action = qobject_cast<SubmitBillAddCateAction*>(m_addCate))
        action->onTap();
}

bool SubmitBillPage::remarkHasFocus() const
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && remarkField() && (focus == remarkField() || remarkField()->isAncestorOf(focus));
}

void SubmitBillPage::keyPressEvent(QKeyEvent* event)
{
    if (remarkHasFocus() || !m_keypad || !m_keypad->onKeyboardInput(*event)) {
        event->ignore();
        return;
    }
    event->accept();
}

void SubmitBillPage::inputMethodEvent(QInputMethodEvent* event)
{
    if (!remarkHasFocus() && m_keypad && m_keypad->onInputMethodText(event->commitString())) {
        event->accept();
        return;
    }
    BasePage::inputMethodEvent(event);
}

void SubmitBillPage::showEvent(QShowEvent* event)
{
    BasePage::showEvent(event);
    if (!remarkHasFocus())
        setFocus(Qt::OtherFocusReason);
}

void SubmitBillPage::onFocusChanged(QWidget* now)
{
    if (now && (now == this || isAncestorOf(now)))
        return;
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
    if (!isVisible() || ModalOverlay::topOf(this))
        return;
    const QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == this || isAncestorOf(focus)))
        return;
    if (focus && focus->window() != window())
        return;
    setFocus(Qt::OtherFocusReason);
}

} // namespace zv
