/*
 * Shows the budget page and turns its controls into calls on `BudgetManageState`, which holds the
 * period and the set being edited. The state's `changed` signal runs `rebuild`, which updates the
 * bars and has the lazy list fetch its rows again through `buildRow`. Row callbacks and dialogs
 * hand their input back to the state rather than altering widgets. Callbacks given to rows,
 * dialogs and sheets hold a guarded pointer, since they may run after the page is gone. A
 * placeholder stays up until the state is loaded.
 */
#include "ui/budget/budget_manage_page.h"

#include "core/format_money.h"
#include "core/responsive.h"
#include "core/zv_money_formatter.h"
#include "i18n/s.h"
#include "model/budget/user_budget.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "net/catcher/start_task.h"
#include "ui/budget/budget_category_header.h"
#include "ui/budget/budget_category_widget.h"
#include "ui/budget/budget_manage_state.h"
#include "ui/budget/full_budget_widget.h"
#include "ui/category/choose/choose_category_sheet_widget.h"
#include "ui/goto/goto_handler.h"
#include "ui/goto/goto_pages.h"
#include "ui/home/app_bar_chose_month_widget.h"
#include "ui/home/budget/budget_category_bills.h"
#include "ui/kit/bar_action.h"
#include "ui/kit/display/lazy_load_empty_page.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/display/zv_page_guide_widget.h"
#include "ui/kit/input/money_input.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/process_button.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/show_sheet.h"
#include "core/toast.h"
#include "ui/kit/zelvik_dialog.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/kit/zv_refresh_app_bar_button.h"
#include "ui/kit/zv_refresh_indicator.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/theme_helper.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShortcut>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

namespace {

/// A row of the list with the page's side margins.
QWidget* padded(QWidget* inner, const QMargins& margins, QWidget* parent)
{
    // The box becomes the parent of `inner`, so deleting the box deletes both.
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(margins);
    layout->setSpacing(0);
    inner->setParent(box);
    layout->addWidget(inner);
    return box;
}

void applyMoneyField(TextFieldAlertOptions& options)
{
    // Only a hint for on-screen keyboards; the formatter below is what acts on typed text, and it
    // is installed once the dialog hands over its field.
    options.keyboardType = Qt::ImhFormattedNumbersOnly;
    options.inputFormatters = [](QLineEdit* field) {
        installMoneyInput(field, ZVMoneyFormatter::getInputFormatterForMoney());
    };
}

// Shared by the rows' margins and the Save button's maximum width, which must change together to
// stay aligned.
constexpr int kSide = 12;

} // namespace

void BudgetManagePage::registerPages()
{
    NamedPages::setBuilder(PageNames::kBudgetManage, [](const QVariantMap& args) -> QWidget* {
        std::optional<DateFilter> period;
        const QVariant filter = args.value(QStringLiteral("filter"));
        // A missing argument or one of another type leaves `period` empty, and the choice of
        // period is then up to the state.
        if (filter.canConvert<DateFilter>())
            period = filter.value<DateFilter>();
        return BasePage::create<BudgetManagePage>(period);
    });
    // This way in ignores its arguments and opens the page without a period.
    GotoPages::setOpener(GotoPage::BudgetManage, [](QWidget* context, const GotoPageArgs&) {
        gotoPage(context, BasePage::create<BudgetManagePage>(std::nullopt));
    });
}

BudgetManagePage::BudgetManagePage(Key key, std::optional<DateFilter> period, QWidget* parent)
    : BasePage(key, parent)
{
    setObjectName(QStringLiteral("BudgetManagePage"));
    setFocusPolicy(Qt::StrongFocus);
    // Comes first because the placeholder's title is read from it below.
    m_state = new BudgetManageState(period, this);

    m_stack = new QStackedLayout(this);
    LazyLoadEmptyPage::Options placeholder;
    placeholder.title = m_state->title();
    m_placeholder = new LazyLoadEmptyPage(placeholder, this);
    m_stack->addWidget(m_placeholder);

    m_content = new QWidget(this);
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(0);
    m_list = new LazyWidgetList(m_content);
    m_list->setObjectName(QStringLiteral("budgetList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setEstimatedRowHeight(80);
    m_list->setShrinkWrap(false);
    // On a wide window the card and the rows keep to a readable column in
    // the middle, each ring next to its category, while the bars and the
    // list span the window as on every page (the scroll bar at its edge).
    m_list->setMaxRowWidth(ReadableColumn::kWidth);
    QPointer<BudgetManagePage> self(this);
    m_indicator = new ZVRefreshIndicator(
        m_list,
        [self]() -> QCoro::Task<void> {
            // Guards the start of the refresh only; nothing of the page is touched after the
            // await, when it may be gone.
            if (self)
                co_await self->m_state->doRefresh();
        },
        true, m_content);
    m_contentLayout->addWidget(m_indicator, 1);
    m_bottomBar = new QWidget(m_content);
    m_bottomBar->setObjectName(QStringLiteral("budgetBottomBar"));
    auto* bottom = new QVBoxLayout(m_bottomBar);
    bottom->setContentsMargins(16, 8, 16, 12);
    m_save = new ProcessButton(
        S::common_save(), [this] { save(); }, m_bottomBar);
    m_save->setObjectName(QStringLiteral("budgetSaveButton"));
    // The bar spans the window like the app bar; its button stays under the
    // rows' column.
    m_save->setMaximumWidth(ReadableColumn::kWidth - 2 * kSide);
    auto* saveRow = new QHBoxLayout();
    saveRow->addStretch(1);
    // The 1 : 1000 : 1 stretch gives the button nearly the whole bar on a narrow window. Once it
    // reaches its maximum width, the two equal stretches share the rest and centre it.
    saveRow->addWidget(m_save, 1000);
    saveRow->addStretch(1);
    bottom->addLayout(saveRow);
    m_contentLayout->addWidget(m_bottomBar);
    m_stack->addWidget(m_content);
    m_stack->setCurrentWidget(m_placeholder);

    auto* saveShortcut = new QShortcut(QKeySequence::Save, this);
    // Limits the shortcut to when the focus is on this page or inside it, so other pages in the
    // window do not trigger a save here.
    saveShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(saveShortcut, &QShortcut::activated, this, [this] { save(); });

    connect(m_state, &BudgetManageState::changed, this, [this] { rebuild(); });
    connect(m_state, &BudgetManageState::serverRefreshRunning, this, [this](bool running) {
        // Remembered as well as shown, because `rebuildAppBar` may replace the button during a
        // running load and the new one needs the current state.
        m_serverRunning = running;
        if (m_refresh)
            m_refresh->updateRefreshState(running);
    });
    connect(m_state, &BudgetManageState::periodChanged, this, [this] {
        // The pull control runs the refresh, so its spinner shows until the load ends.
        if (!m_indicator->refresh())
            startTask(m_state->doRefresh());
    });
}

BudgetManagePage::~BudgetManagePage() = default;

void BudgetManagePage::initState()
{
    QPointer<BudgetManagePage> self(this);
    // After the first frame.
    QTimer::singleShot(0, this, [self] {
        if (self)
            startTask(self->m_state->doRefresh());
    });
}

QAbstractScrollArea* BudgetManagePage::primaryScrollArea() const
{
    return m_list;
}

ZVAppBar* BudgetManagePage::appBar() const
{
    return m_appBar;
}

ZVRefreshAppBarButton* BudgetManagePage::refreshButton() const
{
    return m_refresh;
}

bool BudgetManagePage::hasUnsavedChanges() const
{
    return m_state->isEdited();
}

ProcessButton* BudgetManagePage::saveButton() const
{
    return m_state->isEdited() ? m_save : nullptr;
}

void BudgetManagePage::keyPressEvent(QKeyEvent* event)
{
    // Like the pull control and the bar's button, the key is off while there are unsaved edits; F5
    // then goes to the base class.
    if (event->key() == Qt::Key_F5 && !m_state->isEdited()) {
        m_indicator->refresh();
        event->accept();
        return;
    }
    BasePage::keyPressEvent(event);
}

QWidget* BudgetManagePage::buildTitleView()
{
    AppBarChoseMonthWidget::Params params;
    params.year = m_state->filter().year;
    // The chooser takes -1 for a whole year: a filter for March passes 3, a year filter passes -1.
    // `onChanged` maps its answer back in the same way.
    params.month = m_state->filter().isMonthFilter() ? m_state->filter().month : -1;
    params.fullYearText = S::budget_year();
    params.titleBuilder = [](int year, int month) -> std::optional<QString> {
        // Folds every month below 1 into -1, so 0 and -1 both give the title of the year.
        return BudgetManageState::titleFor(DateFilter::create(year, month < 1 ? -1 : month));
    };
    QPointer<BudgetManagePage> self(this);
    params.onChanged = [self](const DateFilter&, const DateFilter& chosen) {
        if (self)
            self->m_state->changePeriod(chosen.year, chosen.isMonthFilter() ? chosen.month : -1);
    };
    // The chooser keeps its own width; the box around it takes the bar's
    // middle, so the actions stay at the bar's end.
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* chooser = new AppBarChoseMonthWidget(std::move(params), box);
    chooser->setObjectName(QStringLiteral("budgetPeriodChooser"));
    row->addStretch(1);
    row->addWidget(chooser);
    row->addStretch(1);
    return box;
}

void BudgetManagePage::rebuildAppBar()
{
    // The refresh action needs a signed-in user and no unsaved edits. For a signed-in user the
    // first edit therefore turns this from true to false and rebuilds the bar; later edits leave
    // it alone.
    const bool withRefresh = AccountManager::instance().isLogin() && !m_state->isEdited();
    // `changed` can come often, and a new bar would replace the chooser and buttons each time, so
    // an unchanged title and refresh action keep the old one. Anything else that is to alter the
    // bar must be added to this test.
    if (m_appBar && m_shownTitle == m_state->title() && m_shownRefresh == withRefresh)
        return;
    m_shownTitle = m_state->title();
    m_shownRefresh = withRefresh;
    ZVAppBar::Params params;
    params.titleWidget = buildTitleView();
    params.centerTitle = true;
    params.tapScrollToTop = true;
    if (withRefresh) {
        m_refresh = new ZVRefreshAppBarButton([this] { refreshByButton(); });
        m_refresh->setObjectName(QStringLiteral("budgetRefreshAction"));
        // A new button starts from the remembered state, so a load already under way still shows.
        m_refresh->updateRefreshState(m_serverRunning);
        params.actions << m_refresh;
    } else {
        // Cleared by hand because the old button lives on until the deferred delete of its bar;
        // until then the guarded pointer would not be null.
        m_refresh = nullptr;
    }
    BarActionOptions help;
    help.iconAsset = QStringLiteral("assets/icons/ic_help_outline.svg");
    help.tooltips = S::common_help();
    QAbstractButton* helpButton = buildSimpleBarAction(
        nullptr, [this] { openHelp(); }, help);
    helpButton->setObjectName(QStringLiteral("budgetHelpAction"));
    params.actions << helpButton;
    auto* bar = new ZVAppBar(params, m_content);
    if (m_appBar) {
        // The old bar's layout item is handed back to be freed.
        delete m_contentLayout->replaceWidget(m_appBar, bar);
        // Deferred, since this may run inside a handler of a control on the old bar, such as the
        // period chooser or the refresh button.
        m_appBar->deleteLater();
    } else {
        m_contentLayout->insertWidget(0, bar);
    }
    m_appBar = bar;
}

void BudgetManagePage::rebuild()
{
    // The placeholder stays on show until there is a set to build rows from.
    if (!m_state->isLoaded()) {
        return;
    }
    m_stack->setCurrentWidget(m_content);
    rebuildAppBar();
    // Edits switch off the pull control and bring up the Save bar, so a pull cannot start a reload
    // over them.
    m_indicator->setEnable(!m_state->isEdited());
    m_bottomBar->setVisible(m_state->isEdited());
    m_save->setLoading(m_state->isSaving());
    // Entry 0 of the list gets no row of its own, hence the minus one; the bound keeps an empty
    // list from giving -1. The signed type matters for the same reason.
    const int categories = int(std::max<qsizetype>(0, m_state->set().list().size() - 1));
    // The two fixed rows are the total card and the category header; the last one is the rules
    // card, left out while the list is empty. A list of 4 gives 2 + 3 + 1 = 6 rows, a list of 1
    // gives 3, and an empty one 2. `buildRow` relies on this same order.
    const int rows = 2 + categories + (m_state->set().list().isEmpty() ? 0 : 1);
    QPointer<BudgetManagePage> self(this);
    // The list calls back for rows later on, so the page may be gone by then; an empty widget
    // stands in because the list expects one for every index.
    m_list->setRows(rows,
                    [self](int index) -> QWidget* { return self ? self->buildRow(index) : new QWidget; });
}

QWidget* BudgetManagePage::buildRow(int index)
{
    // Read afresh for each row, so a row shows the set as it is when the row is built.
    const QList<UserBudget>& list = m_state->set().list();
    QWidget* viewport = m_list->viewport();
    QPointer<BudgetManagePage> self(this);
    if (index == 0) {
        auto* full = new FullBudgetWidget(m_state->set(), m_state->filter(), [self] {
            if (self)
                self->onTapFull();
        });
        full->setObjectName(QStringLiteral("budgetFullCard"));
        return padded(full, QMargins(kSide, kSide, kSide, 0), viewport);
    }
    if (index == 1) {
        auto* header = new BudgetCategoryHeader(m_state->set(), [self] {
            if (self)
                self->chooseCategory();
        });
        return padded(header, QMargins(kSide, kSide, kSide, 0), viewport);
    }
    // Rows 0 and 1 are taken, so row 2 shows entry 1 and entry 0 is skipped. With 4 entries rows 2
    // to 4 are budgets, and row 5 gives 4, past the end, which leads to the rules card below.
    const int budgetIndex = index - 1;
    if (budgetIndex < list.size()) {
        BudgetCategoryCallbacks callbacks;
        callbacks.onDelete = [self](const UserBudget& b) {
            if (self)
                self->m_state->deleteBudget(b);
        };
        callbacks.onEdit = [self](const UserBudget& b, const std::optional<Category>& c, double limit) {
            // A budget without a category cannot be edited here, as the limit dialog needs one to
            // hand on.
            if (self && c)
                self->inputCategoryLimit(b, *c, limit);
        };
        callbacks.onTap = [self](const UserBudget& b) {
            if (self)
                self->onClickCategoryBudget(b);
        };
        const QSizeF window = this->window()->size();
        const double slide = Responsive::isDesktop(window) ? 0.2 : (Responsive::isMobile(window) ? 0.5 : 0.3);
        auto* row =
            new BudgetCategoryWidget(list.at(budgetIndex), budgetIndex == list.size() - 1, callbacks, slide);
        // No upper margin, and the header has no lower one, so the rows sit flush under the header
        // as one card.
        return padded(row, QMargins(kSide, 0, kSide, 0), viewport);
    }
    auto* guide =
        new ZVPageGuideWidget(S::budget_rules(), QStringLiteral("show_budget_guide2"),
                              {S::budget_tip_1(), S::budget_tip_copy(), S::budget_tip_2(), S::budget_tip_5()},
                              QMargins(kSide, kSide, kSide, kSide));
    guide->setObjectName(QStringLiteral("budgetRulesCard"));
    // This row carries its own margins and skips `padded`, so it needs its parent set here.
    guide->setParent(viewport);
    return guide;
}

void BudgetManagePage::onTapFull()
{
    // There may be no total budget yet; the field then starts from a formatted 0.
    const std::optional<UserBudget> full = m_state->set().getFullBudget();
    TextFieldAlertOptions options;
    applyMoneyField(options);
    QPointer<BudgetManagePage> self(this);
    openTextFieldAlertDialog(
        this, S::budget_input_full_limit_title(), QString(), formatMoney(full ? full->money : 0),
        [self](const QString& text) {
            if (!self)
                return;
            // The state decides whether the limit is acceptable; on a refusal the page only
            // explains that the total must cover the categories.
            if (!self->m_state->setFullLimit(ZVMoneyFormatter::string2Double(text)))
                toast(S::budget_error_full_must_over_category());
        },
        options);
}

void BudgetManagePage::chooseCategory()
{
    QPointer<BudgetManagePage> self(this);
    openSheet(this, [self](QWidget*) -> QWidget* {
        ChooseCategorySheetWidget::Options options;
        options.title = S::choose_category();
        options.bookId = BookManager::instance().getCurrentBookId();
        options.kind = Category::kTypeSpend;
        options.depth = 2;
        // The choose callback has to close a sheet that does not exist yet when the callback is
        // written. Both share this holder, which is filled after creation; the inner guarded
        // pointer turns null if the sheet is deleted first.
        auto sheet = std::make_shared<QPointer<ChooseCategorySheetWidget>>();
        options.onChoose = [self, sheet](const Category& category, const std::optional<Book>&) {
            if (*sheet)
                closeSheet(*sheet);
            // No budget and a limit of 0 mark a new entry, in contrast to the edit callback of a
            // row, which passes its budget and current limit.
            if (self)
                self->inputCategoryLimit(std::nullopt, category, 0);
        };
        *sheet = BasePage::create<ChooseCategorySheetWidget>(std::move(options));
        return sheet->data();
    });
}

void BudgetManagePage::inputCategoryLimit(const std::optional<UserBudget>& budget, const Category& category,
                                          double currentLimit)
{
    TextFieldAlertOptions options;
    applyMoneyField(options);
    QPointer<BudgetManagePage> self(this);
    // The budget, category and old limit are captured by value, because the dialog answers after
    // this call has returned and the references may no longer be valid.
    openTextFieldAlertDialog(
        this, S::budget_input_category_limit_title(), QString(), formatMoney(currentLimit),
        [self, budget, category, currentLimit](const QString& text) {
            if (!self)
                return;
            const double amount = ZVMoneyFormatter::string2Double(text);
            // The state judges the amount and makes the change; the page only turns the outcome
            // into a message.
            switch (self->m_state->inputCategoryLimit(budget, category, currentLimit, amount)) {
            case BudgetManageState::CategoryStep::RefusedZero:
                toast(S::budget_error_limit_must_0());
                break;
            // The total of the categories would exceed the full budget. The tip has just one
            // button, and confirming it runs `finalAddCategory` with the same category and amount.
            case BudgetManageState::CategoryStep::NeedsTip: {
                DialogReactOptions tip;
                tip.withCancel = false;
                tip.confirmText = S::common_i_see();
                tip.confirmCallback = [self, category, amount] {
                    if (self)
                        self->m_state->finalAddCategory(category, amount);
                };
                openDialogReact(self, S::common_tips(), S::budget_tips_total_category_over_full(), tip);
                break;
            }
            case BudgetManageState::CategoryStep::Deleted:
            case BudgetManageState::CategoryStep::Added:
                break;
            }
        },
        options);
}

void BudgetManagePage::onClickCategoryBudget(const UserBudget& budget)
{
    BudgetCategoryBills::open(this, budget, m_state->filter());
}

void BudgetManagePage::save()
{
    // Needed although the Save bar is hidden without edits, because the keyboard shortcut still
    // gets here.
    if (!m_state->isEdited())
        return;
    m_state->startSave();
}

void BudgetManagePage::openHelp()
{
    GotoHandler::openGoto(this, GotoHandler::helpSiteUrl(QStringLiteral("budget_usage.html")));
}

void BudgetManagePage::refreshByButton()
{
    // Set before the refresh starts, so that it is in place when either path below reaches
    // `doRefresh`.
    m_state->setServerRefresh();
    // When the pull control does not take the refresh, the load is started directly, without its
    // spinner.
    if (!m_indicator->refresh())
        startTask(m_state->doRefresh());
}

} // namespace zv
