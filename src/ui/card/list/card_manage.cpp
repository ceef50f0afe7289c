/*
 * Shows the user's cards and hands each change to them to a presenter that owns the lists. The
 * presenter is made shortly after the page and answers through onGetList and onDelete. Both end in
 * rebuild, the one place that copies the presenter's cards and this page's flags into the list,
 * the type bar, the save bar and the app bar. An action therefore changes the presenter or a flag
 * first and calls rebuild afterwards. Server work runs in coroutines, and code that still needs
 * the page after a wait checks a QPointer to it first.
 */
#include "ui/card/list/card_manage.h"

#include "core/kv.h"
#include "core/responsive.h"
#include "core/shared_functions.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/catcher/start_task.h"
#include "ui/card/card_helper.h"
#include "ui/card/list/card_item_delegate.h"
#include "ui/card/list/card_list_model.h"
#include "ui/card/list/card_list_view.h"
#include "ui/card/list/card_manage_presenter_impl.h"
#include "ui/card/list/card_type_bar.h"
#include "ui/card/submit/card_submit.h"
#include "ui/goto/goto_handler.h"
#include "ui/kit/bar_action.h"
#include "ui/kit/display/lazy_load_empty_page.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/display/responsive_list_footer.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/process_button.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/simple_choice_dialog.h"
#include "ui/kit/tips/simple_tips_sheet.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/kit/zv_refresh_app_bar_button.h"
#include "ui/kit/zv_refresh_indicator.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv {

namespace {

/// A plain surface in the card colour (the bottom bar).
class CardColoredBar final : public QWidget
{
public:
    explicit CardColoredBar(QWidget* parent) : QWidget(parent) {}

protected:
    // The colour is read at each paint and not stored, so a repaint after a theme change already
    // shows the new one.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), ThemeHelper::currentTheme().cardColor);
    }
};

} // namespace

void CardManage::registerPages()
{
    NamedPages::setBuilder(PageNames::kCardManage, [](const QVariantMap&) { return BasePage::create<CardManage>(); });
}

CardManage::CardManage(Key key, QWidget* parent) : BasePage(key, parent)
{
    setObjectName(QStringLiteral("CardManage"));
    setFocusPolicy(Qt::StrongFocus);
    // The placeholder is added first and gets index 0, the content follows as index 1. rebuild
    // switches between them by these numbers, so the order of the addWidget calls must stay.
    m_stack = new QStackedLayout(this);
    LazyLoadEmptyPage::Options lazy;
    lazy.title = S::card_manage_title();
    m_stack->addWidget(new LazyLoadEmptyPage(lazy, this));

    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("cardManageContent"));
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    m_typeBar = new CardTypeBar([this](int type) { chooseType(type); });
    // On a wide window the chips keep to the cards' column too.
    m_typeColumn = new ReadableColumn(m_typeBar, ReadableColumn::kWidth, content);
    // The column goes by its content's size hint, which a scroll area does not make its fixed height.
    m_typeColumn->setFixedHeight(CardTypeBar::kHeight);
    // Hidden until rebuild has type counts to judge by.
    m_typeColumn->hide();
    m_column->addWidget(m_typeColumn);

    auto* holder = new QWidget;
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    m_list = new CardListView(holder);
    // On a wide window the cards keep to a readable column.
    ReadableColumn::centreViewport(m_list);
    // The list and the empty hint share one grid cell; rebuild shows one and hides the other.
    grid->addWidget(m_list, 0, 0);
    m_empty = buildEmptyHint();
    m_empty->setParent(holder);
    grid->addWidget(m_empty, 0, 0, Qt::AlignCenter);
    QPointer<CardManage> self(this);
    // A QCoro task runs at once up to its first wait, so `self` is read before any suspension.
    // After the wait the coroutine touches neither the page nor its captures.
    m_refresh = new ZVRefreshIndicator(holder, [self]() -> QCoro::Task<void> {
        if (!self || !self->m_presenter)
            co_return;
        auto task = self->m_presenter->refreshByUser();
        co_await std::move(task);
    });
    // The stretch of 1 gives the list all the height that the bars above and below leave.
    m_column->addWidget(m_refresh, 1);

    m_saveBar = new CardColoredBar(content);
    m_saveBar->setObjectName(QStringLiteral("cardSaveBar"));
    auto* bar = new QVBoxLayout(m_saveBar);
    bar->setContentsMargins(16, 8, 16, 16);
    m_save = new ProcessButton(S::common_save_orders(), [this] { saveOrder(); }, m_saveBar);
    m_save->setObjectName(QStringLiteral("cardSaveOrders"));
    // The bar spans the window; its button stays under the cards' column.
    bar->addWidget(new ReadableColumn(m_save, ReadableColumn::kWidth - 2 * CardItemDelegate::kSideMargin));
    m_saveBar->hide();
    m_column->addWidget(m_saveBar);
    m_stack->addWidget(content);
    // A theme change needs no flag of its own: rebuildAppBar has the dark setting in its
    // comparison string and builds a new bar when it differs.
    new ThemeChangeWatcher(this, [this] {
        if (m_appBar)
            rebuildAppBar();
    });

    connect(m_list, &CardListView::moved, this, &CardManage::onMoved);
    connect(m_list, &CardListView::rowTapped, this, [this](int row) { openOptions(row); });
    // The row is turned into a card at once, so the dialog keeps its card even when the list is
    // filled again while it is open.
    connect(m_list, &CardListView::deleteRequested, this, [this](int row) {
        if (const std::optional<Card> card = m_list->cardModel()->cardAt(row))
            confirmDelete(*card);
    });
    m_stack->setCurrentIndex(0);
}

CardManage::~CardManage() = default;

// Both events use refreshAuto, which shows the stored cards first and asks the server only when
// none are shown or the last refresh is too old. An account change is acted on only when no user
// is signed in afterwards; the refresh then reads the database for the empty user id and ends
// without a request.
BasePage::EventHandlers CardManage::initEventBus()
{
    return {
        {QStringLiteral("card.submit"),
         [this](const QVariant&) {
             if (m_presenter)
                 startTask(m_presenter->refreshAuto());
         }},
        {QStringLiteral("account.change"),
         [this](const QVariant&) {
             if (m_presenter && CardManagePresenterImpl::userId().isEmpty())
                 startTask(m_presenter->refreshAuto());
         }},
    };
}

// Until the delay has passed there is no presenter, which is why the actions below test
// m_presenter before they use it.
void CardManage::initState()
{
    QPointer<CardManage> self(this);
    QTimer::singleShot(kStartDelayMs, this, [self] {
        if (self)
            self->startPresenter();
    });
}

void CardManage::startPresenter()
{
    if (m_presenter)
        return;
    // The presenter must be stored before the refresh starts. The refresh runs at once up to its
    // first wait and already calls onGetList and isEmptyList from there, and both look at
    // m_presenter. The page is passed twice: as the interface to call and as the QObject whose
    // lifetime is watched.
    m_presenter = std::make_unique<CardManagePresenterImpl>(this, this);
    startTask(m_presenter->refreshAuto());
}

ZVRefreshAppBarButton* CardManage::refreshButton() const
{
    return m_refreshButton;
}

QAbstractScrollArea* CardManage::primaryScrollArea() const
{
    return m_list;
}

QWidget* CardManage::buildEmptyHint()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("cardEmptyHint"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    const ThemeData& t = ThemeHelper::currentTheme();
    auto* text = new PlainLabel(S::card_manage_no_date(), box);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    applyTextStyle(text, buildHintTextStyle(t.hintColor, t.bodyMedium.size));
    column->addWidget(text);
    auto* link = new QToolButton(box);
    link->setObjectName(QStringLiteral("cardGuideLink"));
    link->setText(S::card_manage_guide());
    link->setAutoRaise(true);
    link->setCursor(Qt::PointingHandCursor);
    applyTextStyle(link, TextStyle{t.scheme.secondary, t.bodyMedium.size, QFont::Normal});
    connect(link, &QToolButton::clicked, this, [this] { openHelp(); });
    column->addWidget(link, 0, Qt::AlignHCenter);
    return box;
}

// Counts the shown cards, not all cards, so a chosen type without cards is empty too.
bool CardManage::isEmptyList() const
{
    return !m_presenter || m_presenter->shownCards().isEmpty();
}

void CardManage::onGetList(bool fromServer)
{
    m_loaded = true;
    // The presenter's shown cards were built again, so a rearrangement not
    // yet saved is gone.
    m_orderChanged = false;
    // A delivery from the database leaves the refresh button turning, since a server request may
    // still be under way. One marked as from the server ends it, also when that request failed.
    if (fromServer) {
        m_refreshing = false;
        if (m_refreshButton)
            m_refreshButton->stopRefresh();
    }
    // The flag is set with the first delivery and never cleared, so later refreshes do not start
    // the tip's timer again.
    if (!m_sortTipDue) {
        m_sortTipDue = true;
        QPointer<CardManage> self(this);
        QTimer::singleShot(kSortTipDelayMs, this, [self] {
            if (self)
                self->showSortTip();
        });
    }
    rebuild();
}

void CardManage::onDelete()
{
    rebuild();
}

// Can be called at any time: before the first delivery it only shows the placeholder. It changes
// no card data, so calling it twice gives the same page.
void CardManage::rebuild()
{
    if (!m_loaded || !m_presenter) {
        m_stack->setCurrentIndex(0);
        return;
    }
    m_stack->setCurrentIndex(1);
    const QList<Card>& shown = m_presenter->shownCards();
    const bool allTypes = m_presenter->currentType() == CardManagePresenterImpl::kAllTypes;
    // Scroll position and current row are read before the model is filled again and put back
    // afterwards, so that a refresh does not throw the user back to the top.
    const int scroll = m_list->verticalScrollBar()->value();
    const int current = m_list->currentIndex().row();
    m_list->cardDelegate()->setFooterHeight(
        allTypes ? ResponsiveListFooter::heightFor(QSizeF(window()->size()), false) : 0);
    m_list->cardModel()->setCards(shown);
    // This flag is the single gate for moving cards: drops, Alt+arrows and onMoved all ask the
    // model for it. It is off during a save, so the order on screen cannot drift from the one
    // sent.
    m_list->cardModel()->setDraggable(m_sortMode && allTypes && !m_saving);
    // The row is restored by number, not by card. With three cards and row 2 current, deleting
    // that card leaves two, so 2 is out of range and is not restored; deleting row 0 keeps number
    // 0, now the next card.
    if (current >= 0 && current < shown.size())
        m_list->setCurrentIndex(m_list->cardModel()->index(current));
    m_list->verticalScrollBar()->setValue(scroll);
    const bool empty = shown.isEmpty();
    m_list->setVisible(!empty);
    m_empty->setVisible(empty);
    // The counts include the "All" entry. Cards of one type give two entries and no bar; cards of
    // two types give three entries and show it.
    const bool withTypeBar = m_presenter->typeCounts().size() > 2;
    m_withTypeBar = withTypeBar;
    if (withTypeBar)
        m_typeBar->setEntries(m_presenter->typeCounts(), m_presenter->currentType());
    m_typeColumn->setVisible(withTypeBar);
    m_saveBar->setVisible(m_orderChanged);
    m_save->setLoading(m_saving);
    // Comes after m_withTypeBar is set, because the app bar draws its divider only when no type
    // bar follows it.
    rebuildAppBar();
}

void CardManage::rebuildAppBar()
{
    const bool hasCards = m_presenter && !m_presenter->shownCards().isEmpty();
    const bool centred = !Responsive::isMobile(QSizeF(window()->size()));
    const bool withDivider = !m_withTypeBar;
    // The actions' icons take the colours of the theme the bar is built in.
    const bool dark = ThemeHelper::currentTheme().isDark();
    // One digit for each setting the bar is built from. With cards, sort mode on, title not
    // centred, divider shown and a light theme it reads "11010". While it stays the same the bar
    // and its buttons are kept; a new setting that alters the bar must be added here, or the old
    // bar would stay.
    const QString shape = QStringLiteral("%1%2%3%4%5")
                              .arg(int(hasCards))
                              .arg(int(m_sortMode))
                              .arg(int(centred))
                              .arg(int(withDivider))
                              .arg(int(dark));
    if (m_appBar && shape == m_barShape)
        return;
    m_barShape = shape;
    ZVAppBar::Params params;
    params.tapScrollToTop = true;
    params.centerTitle = centred;
    params.withDivider = withDivider;
    auto* refresh = new ZVRefreshAppBarButton([this] { refreshByUser(); });
    // A new bar brings a new refresh button, so a refresh still running is shown on it again.
    if (m_refreshing)
        refresh->startRefresh();
    m_refreshButton = refresh;
    params.actions << refresh;
    if (hasCards) {
        const ThemeData& t = ThemeHelper::currentTheme();
        BarActionOptions sortOptions{.iconAsset = QStringLiteral("assets/icons/ic_sort_rounded.svg"),
                                     .tooltips = S::common_sort()};
        // The accent colour marks sort mode as on. It is fixed when the button is built, which is
        // why m_sortMode is part of the comparison string.
        if (m_sortMode)
            sortOptions.iconColor = t.scheme.secondary;
        QAbstractButton* sort = buildSimpleBarAction(this, [this] { toggleSortMode(); }, sortOptions);
        sort->setObjectName(QStringLiteral("cardSortToggle"));
        sort->setCheckable(true);
        sort->setChecked(m_sortMode);
        QAbstractButton* help = buildSimpleBarAction(
            this, [this] { openHelp(); },
            {.iconAsset = QStringLiteral("assets/icons/ic_help_outline.svg"), .tooltips = S::common_help()});
        help->setObjectName(QStringLiteral("cardHelp"));
        params.actions << sort << help;
    }
    QAbstractButton* add = buildSimpleBarAction(
        this, [this] { addCard(); },
        {.iconAsset = QStringLiteral("assets/icons/ic_appbar_add.png"), .tooltips = S::asset_add()});
    add->setObjectName(QStringLiteral("cardAdd"));
    params.actions << add;
    auto* bar = AppTheme::buildAppBar(S::card_manage_title(), params, this);
    bar->setObjectName(QStringLiteral("cardManageAppBar"));
    if (m_appBar) {
        // The old bar may hold the control whose press led here.
        m_column->removeWidget(m_appBar);
        // deleteLater keeps the old bar alive until control is back in the event loop, so it is
        // hidden now and the new one takes its place at index 0.
        m_appBar->hide();
        m_appBar->deleteLater();
    }
    m_appBar = bar;
    m_column->insertWidget(0, bar);
}

void CardManage::refreshByUser()
{
    if (!m_presenter)
        return;
    // The flag and the button are set before the request starts. Without a signed-in user the
    // presenter answers within the call itself, and onGetList would clear them before they were
    // set, leaving the button turning.
    m_refreshing = true;
    if (m_refreshButton)
        m_refreshButton->startRefresh();
    startTask(m_presenter->refreshByUser());
}

// Leaving sort mode does not undo moves: m_orderChanged stays set, so the save bar remains for an
// order not yet saved.
void CardManage::toggleSortMode()
{
    m_sortMode = !m_sortMode;
    rebuild();
}

void CardManage::addCard()
{
    if (!AccountManager::instance().checkLogin(S::login_check_not()))
        return;
    CardSubmit::show(this);
}

void CardManage::openHelp()
{
    GotoHandler::openGoto(this, GotoHandler::helpSiteUrl(QString::fromLatin1(kHelpPath)));
}

void CardManage::chooseType(int type)
{
    if (!m_presenter)
        return;
    m_presenter->changeType(type);
    // changeType filters the shown cards anew from all cards, which drops any unsaved moves, so
    // there is nothing left to save.
    m_orderChanged = false;
    rebuild();
}

void CardManage::onMoved(int oldIndex, int newIndex)
{
    if (!m_presenter || !m_list->cardModel()->isDraggable())
        return;
    // False means that the card would stay where it is or an index is out of range; the save bar
    // must not appear then.
    if (!m_presenter->moveCard(oldIndex, newIndex))
        return;
    m_orderChanged = true;
    // The insertion position counts the card in its old place, so a move down lands one lower. Of
    // four cards, (0, 3) lands on row 2 and (3, 1) on row 1.
    const int landed = qBound(0, newIndex > oldIndex ? newIndex - 1 : qMax(0, newIndex),
                              int(m_presenter->shownCards().size()) - 1);
    rebuild();
    // Must follow rebuild, which puts the current row back to its old number. Set here, the
    // selection travels with the card, and repeated Alt+Down keeps moving the same one.
    m_list->setCurrentIndex(m_list->cardModel()->index(landed));
}

void CardManage::saveOrder()
{
    // A second press while a save is running is dropped.
    if (m_saving || !m_presenter)
        return;
    startTask(runSave());
}

QCoro::Task<void> CardManage::runSave()
{
    // Set before rebuild, so the button shows its loading state and cards cannot be moved while
    // the server is asked.
    m_saving = true;
    rebuild();
    // Taken before the wait: the page may be destroyed during it, and then no member may be
    // touched afterwards.
    QPointer<CardManage> self(this);
    auto task = m_presenter->saveOrders();
    const bool saved = co_await std::move(task);
    if (!self)
        co_return;
    m_saving = false;
    // After a failed save both flags keep their values, so the new order stays on screen with the
    // save bar and can be sent again.
    if (saved) {
        m_orderChanged = false;
        m_sortMode = false;
    }
    rebuild();
}

// Returns null when the row holds no card. The choices carry a copy of the card rather than its
// row, so they act on the same card even if the rows have shifted while the dialog was open.
DialogOverlay* CardManage::openOptions(int row)
{
    const std::optional<Card> found = m_list->cardModel()->cardAt(row);
    if (!found)
        return nullptr;
    const Card card = *found;
    QPointer<CardManage> self(this);
    QList<SimpleChoice> choices;
    choices << SimpleChoice{S::card_copy_short(), [self, card] {
                                if (self)
                                    self->copyCard(card, false);
                            }};
    choices << SimpleChoice{S::card_copy_full(), [self, card] {
                                if (self)
                                    self->copyCard(card, true);
                            }};
    choices << SimpleChoice{S::common_edit(), [self, card] {
                                if (self)
                                    CardSubmit::show(self, card);
                            }};
    choices << SimpleChoice{S::common_delete(), [self, card] {
                                if (self)
                                    self->confirmDelete(card);
                            }};
    return showSimpleChoiceDialog(this, S::common_option(), std::nullopt, choices);
}

void CardManage::copyCard(const Card& card, bool full)
{
    copyToClipboard(CardHelper::copyText(card, full), S::common_copied());
}

// Nothing is deleted here; the deletion starts only from the confirm callback, and only if the
// page still exists by then.
DialogOverlay* CardManage::confirmDelete(const Card& card)
{
    QPointer<CardManage> self(this);
    DialogReactOptions options;
    options.themeColor = ThemeHelper::currentTheme().scheme.error;
    options.confirmCallback = [self, card] {
        if (self)
            startTask(self->runDelete(card));
    };
    return openDialogReact(this, S::common_tips(), S::delete_card_msg(), options);
}

// The card is taken by value because the coroutine can outlive its caller, and a reference could
// dangle after the wait. The result is not used: success reaches the page through onDelete, and a
// refusal leaves the list as it is.
QCoro::Task<void> CardManage::runDelete(Card card)
{
    if (!m_presenter)
        co_return;
    auto task = m_presenter->deleteCard(std::move(card));
    co_await std::move(task);
}

void CardManage::showSortTip()
{
    // Judged when the timer fires, not when it was started: with fewer than two shown cards there
    // is nothing to sort.
    if (!m_presenter || m_presenter->shownCards().size() <= 1 || KV::getUserBool(kSortGuideKey))
        return;
    openSheet(this, [](QWidget*) {
        return new SimpleTipsSheet(S::card_sort_tip_title(), S::card_sort_tip_msg(), S::common_i_see(),
                                   [](QWidget* sheet) {
                                       // The tip counts as seen only when its button is pressed. A
                                       // sheet closed in another way lets it come up again on a
                                       // later page.
                                       KV::saveUserBool(kSortGuideKey, true);
                                       closeSheet(sheet);
                                   });
    });
}

void CardManage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        refreshByUser();
        event->accept();
        return;
    }
    BasePage::keyPressEvent(event);
}

} // namespace zv
