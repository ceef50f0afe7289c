/*
 * Builds a page of book cards that is redrawn from a state object whenever that object changes. A
 * load starts in refresh(), which hands the state's task on. The state's change signal then runs
 * rebuild(), which picks the visible layer and refills the grid, and layoutGrid() sizes that grid
 * and decides on the scroll bar. Widgets are made on the first show, not in the constructor, so
 * methods that a signal or timer can reach earlier check m_built or a null pointer first.
 * Callbacks that may outlive the page hold it through a QPointer.
 */
#include "ui/book/book_list_page.h"

#include "core/responsive.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "net/catcher/start_task.h"
#include "core/server_host_config.h"
#include "ui/book/book_submit_page.h"
#include "ui/book/choose_book_sheet.h"
#include "ui/book/list/book_grid_widget.h"
#include "ui/book/list/book_list_options_dialog.h"
#include "ui/book/list/book_list_state.h"
#include "ui/goto/goto_handler.h"
#include "ui/goto/goto_pages.h"
#include "ui/kit/bar_action.h"
#include "ui/kit/display/lazy_load_empty_page.h"
#include "ui/kit/loading_dialog.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/sheet/sheet_option_colored_item_widget.h"
#include "ui/kit/sheet/simple_option_list_sheet.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/zelvik_dialog.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/kit/zv_refresh_app_bar_button.h"
#include "ui/kit/zv_refresh_indicator.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_helper.h"

#include <QDebug>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

namespace {

// Relative to the help site; gotoUserGuide() turns it into a full address through helpSiteUrl().
const QString kGuidePath = QStringLiteral("book/multi_book.html");

} // namespace

BookListPage::BookListPage(Key key, int visible, QWidget* parent) : BasePage(key, parent), m_visible(visible)
{
    setObjectName(QStringLiteral("BookListPage"));
    m_state = new BookListState(visible, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_stack = new QStackedWidget(this);
    column->addWidget(m_stack);
    setMinimumSize(320, 360);
    // A change may come before the first show. rebuild() then returns at once, and nothing is lost
    // because build() ends with a rebuild() of its own.
    connect(m_state, &BookListState::changed, this, [this] { rebuild(); });
    // The spinner waits for the final list rather than for any change, since a refresh may deliver
    // the stored list first and the server's list later. m_refresh is null before build() and on
    // pages without the button.
    connect(m_state, &BookListState::finalListArrived, this, [this] {
        if (m_refresh)
            m_refresh->stopRefresh();
    });
}

BookListPage::~BookListPage() = default;

void BookListPage::start(QWidget* context, const std::optional<QString>& pageSource)
{
    Q_UNUSED(pageSource)
    if (!context)
        return;
    // The size of the window that holds the context decides, so the null check above has to come
    // first.
    if (Responsive::isDesktop(context->window()->size())) {
        openSheet(context, [](QWidget*) { return BasePage::create<BookListPage>(1); },
                  {.showAsDialog = true});
        return;
    }
    gotoPage(context, BasePage::create<BookListPage>(1));
}

void BookListPage::registerPages()
{
    GotoPages::setOpener(GotoPage::BookList, [](QWidget* context, const GotoPageArgs&) { start(context); });
}

BasePage::EventHandlers BookListPage::initEventBus()
{
    // The data is a list whose first entry is a visibility. On the page for 1, [0] is ignored,
    // while [1] or no data reloads. The reload is not forced, so the server is asked only when the
    // stored list is due.
    return {{QStringLiteral("book_refresh_local"), [this](const QVariant& data) {
                 // [visible] names the list that changed; no data: every list.
                 const QVariantList list = data.toList();
                 if (!list.isEmpty() && list.first().toInt() != m_visible)
                     return;
                 refresh(false);
             }}};
}

void BookListPage::initState()
{
    QPointer<BookListPage> self(this);
    // The first load waits 250 ms and is dropped if the page is destroyed before that. If the page
    // has not been built by then, m_refresh is still null and the load runs without a spinner.
    QTimer::singleShot(250, this, [self] {
        if (self)
            self->refresh(false);
    });
}

// Building waits for the first show because build() reads the size of the window the page sits in.
// Later shows leave the widgets as they are.
void BookListPage::showEvent(QShowEvent* event)
{
    BasePage::showEvent(event);
    if (!m_built)
        build();
}

void BookListPage::build()
{
    // Set before the widgets exist because the rebuild() at the end of this method does nothing
    // while it is false.
    m_built = true;
    const QSizeF window = this->window()->size();
    const QString title = m_visible == 0 ? S::title_book_hidden() : S::title_book_manage();
    const bool center = !Responsive::isMobile(window);

    LazyLoadEmptyPage::Options lazy;
    lazy.title = title;
    lazy.centerTitle = center;
    m_lazy = new LazyLoadEmptyPage(lazy, m_stack);
    // The order of insertion matters: the lazy page takes index 0 and the content index 1, and
    // both rebuild() and isContentShown() use these numbers.
    m_stack->addWidget(m_lazy);

    auto* content = new QWidget(m_stack);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ZVAppBar::Params bar;
    bar.centerTitle = center;
    bar.tapScrollToTop = true;
    bar.closeIcon = KitIcon::Kind::Close;
    // For the hidden books or when signed out the bar gets no actions and m_refresh stays null,
    // which is why its users test it.
    if (m_visible != 0 && AccountManager::instance().isLogin()) {
        m_refresh = new ZVRefreshAppBarButton([this] { refresh(true); });
        m_refresh->setObjectName(QStringLiteral("bookRefreshAction"));
        bar.actions << m_refresh;
        BarActionOptions settings;
        settings.iconAsset = QStringLiteral("assets/icons/ic_settings_outline.svg");
        settings.tooltips = S::title_help();
        QAbstractButton* options = buildSimpleBarAction(
            nullptr, [this] { showSettingSheet(); }, settings);
        options->setObjectName(QStringLiteral("bookOptionsAction"));
        bar.actions << options;
        BarActionOptions add;
        add.iconAsset = QStringLiteral("assets/icons/ic_appbar_add.png");
        add.tooltips = S::title_book_add();
        QAbstractButton* adder = buildSimpleBarAction(
            nullptr, [this] { showAddOptionSheet(); }, add);
        adder->setObjectName(QStringLiteral("bookAddAction"));
        bar.actions << adder;
    }
    m_appBar = AppTheme::buildAppBar(title, bar, content);
    column->addWidget(m_appBar);

    auto* body = new QStackedWidget(content);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("bookGridScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // layoutGrid() gives the grid a fixed size itself; a scroll area that resized its widget would
    // work against that.
    m_scroll->setWidgetResizable(false);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid = new BookGridWidget;
    m_scroll->setWidget(m_grid);
    // Installed only after m_grid is set, since a resize of the viewport leads to layoutGrid(),
    // which uses both the scroll area and the grid.
    m_scroll->viewport()->installEventFilter(this);
    QPointer<BookListPage> self(this);
    // Pulling down forces a load just as the bar button does, and the indicator's task lasts as
    // long as that load. The page pointer is used only before the co_await, because the page may
    // be gone when the coroutine resumes.
    m_indicator = new ZVRefreshIndicator(m_scroll, [self]() -> QCoro::Task<void> {
        if (!self)
            co_return;
        if (self->m_refresh)
            self->m_refresh->startRefresh();
        QCoro::Task<void> task = self->m_state->refresh(true);
        co_await std::move(task);
    });
    body->addWidget(m_indicator);
    m_empty = buildEmptyPlaceHolder();
    body->addWidget(m_empty);
    column->addWidget(body, 1);
    m_stack->addWidget(content);
    // The state may already hold a list that arrived before the first show; this call displays it.
    rebuild();
}

// The labels sit between two stretches, which keeps them centred vertically, and a tap anywhere on
// the surface opens the guide. The parent comes later, when build() adds the surface to the body
// stack.
QWidget* BookListPage::buildEmptyPlaceHolder()
{
    auto* surface = new TapSurface;
    surface->setObjectName(QStringLiteral("bookHiddenEmpty"));
    surface->setFill(QColor(Qt::transparent));
    auto* column = new QVBoxLayout(surface);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(8);
    column->addStretch(1);
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* none = new PlainLabel(S::book_hidden_empty(), surface);
    none->setAlignment(Qt::AlignCenter);
    applyTextStyle(none, buildHintTextStyle(theme.hintColor));
    column->addWidget(none, 0, Qt::AlignHCenter);
    auto* what = new PlainLabel(S::book_hidden_what(), surface);
    what->setAlignment(Qt::AlignCenter);
    applyTextStyle(what, buildHintTextStyle(theme.bodyMedium.color));
    column->addWidget(what, 0, Qt::AlignHCenter);
    column->addStretch(1);
    surface->setOnTap([this] { gotoUserGuide(); });
    return surface;
}

bool BookListPage::isContentShown() const
{
    return m_built && m_stack->currentIndex() == 1;
}

QAbstractScrollArea* BookListPage::primaryScrollArea() const
{
    return m_scroll;
}

// Safe to repeat: it derives the shown layer, the cards and the layout from the current state each
// time and keeps nothing from the previous run.
void BookListPage::rebuild()
{
    if (!m_built)
        return;
    m_stack->setCurrentIndex(m_state->isLoaded() ? 1 : 0);
    // Only the hidden list swaps to the hint when empty; an empty list of shown books keeps the
    // grid and its pull to refresh.
    const bool emptyHidden = m_visible == 0 && m_state->books().isEmpty();
    // build() added m_empty to the body stack, which made the stack its parent. The cast depends
    // on that, so wrapping m_empty in another widget would break it.
    auto* body = static_cast<QStackedWidget*>(m_empty->parentWidget());
    body->setCurrentWidget(emptyHidden ? m_empty : static_cast<QWidget*>(m_indicator));
    const qint64 current = BookManager::instance().getCurrentBookId();
    const bool oneColumn = BookListState::columnsFor(window()->size(), int(m_state->books().size()),
                                                     m_state->savedColumns()) == 1;
    QPointer<BookListPage> self(this);
    // The card builder captures the current book id and the one-column flag by value. A change in
    // either reaches the cards only through another rebuild().
    m_grid->setBooks(m_state->books(), [self, current, oneColumn](const Book& book) {
        BookItemWidget::Options options;
        options.selected = book.bookid == current;
        options.large = oneColumn;
        options.onTap = [self](const Book& b) {
            if (self)
                self->onCardTap(b);
        };
        // The hook is a static that can be unset. It is tested here to decide whether the card
        // gets the control, and again at the tap because it may have changed since.
        if (openDetail) {
            options.onMore = [self](const Book& b) {
                if (self && openDetail)
                    openDetail(self, b);
            };
        }
        return options;
    });
    // Comes after setBooks() because the grid's height depends on how many books it holds.
    layoutGrid();
}

void BookListPage::layoutGrid()
{
    if (!m_built)
        return;
    const QSizeF window = this->window()->size();
    const int columns =
        BookListState::columnsFor(window, int(m_state->books().size()), m_state->savedColumns());
    // The shape goes in before any height is asked for, so that the heights below belong to the
    // new column count and ratio.
    m_grid->setShape(columns, Book::getBookRatio(window, columns));
    // The scroll bar is decided from the whole area, never from the
    // viewport it narrows: a grid that overflows only at the full width
    // would otherwise show the bar, fit beside it, hide it, and so on.
    const QRect area = m_scroll->contentsRect();
    const int full = area.width();
    const bool overflows = m_grid->heightForWidth(full) > area.height();
    const Qt::ScrollBarPolicy policy = overflows ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    // Changing the policy can resize the viewport, which re-enters this method through
    // eventFilter(). Setting it only when it differs, like the size check below, lets that
    // recursion end.
    if (m_scroll->verticalScrollBarPolicy() != policy)
        m_scroll->setVerticalScrollBarPolicy(policy);
    // With an area 400 wide and a bar of 15, an overflowing grid gets 385 and a fitting one the
    // full 400. The height is then taken again for the narrower width.
    const int width = overflows ? full - m_scroll->verticalScrollBar()->sizeHint().width() : full;
    if (m_grid->size() != QSize(width, m_grid->heightForWidth(width)))
        m_grid->setFixedSize(width, m_grid->heightForWidth(width));
}

void BookListPage::resizeEvent(QResizeEvent* event)
{
    BasePage::resizeEvent(event);
    // The column count follows the window, so a resize may change it.
    if (m_built) {
        const int before = m_grid->columns();
        layoutGrid();
        // Cards are built differently for one column, so going from two columns to one needs new
        // cards, while a resize within the same count needs only the layout.
        if (before != m_grid->columns())
            rebuild();
    }
}

// Catches viewport resizes that come without a resize of the page. The event is only observed and
// still goes on to the base class.
bool BookListPage::eventFilter(QObject* watched, QEvent* event)
{
    if (m_built && watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        layoutGrid();
    return BasePage::eventFilter(watched, event);
}

// Returns without waiting for the load. The spinner started here is stopped by the
// finalListArrived handler in the constructor.
void BookListPage::refresh(bool force)
{
    if (m_refresh)
        m_refresh->startRefresh();
    startTask(m_state->refresh(force));
}

// When the switch is refused the page stays open, so the user can pick another book.
void BookListPage::onCardTap(const Book& book)
{
    if (!BookListState::switchTo(book))
        return;
    PageNavigator::maybePop(this);
}

void BookListPage::showAddOptionSheet()
{
    QPointer<BookListPage> self(this);
    openSheet(this, [self](QWidget* sheet) -> QWidget* {
        SimpleOptionListSheet::Options options;
        options.options = {S::title_book_add(), S::title_book_copy(), S::title_book_join()};
        options.descriptions = {S::title_book_add_hint(), S::title_book_copy_hint(),
                                S::title_book_join_hint()};
        // Copied out before options is moved into the sheet below; the item builder keeps its own
        // copies for as long as it lives.
        const QStringList titles = options.options;
        const QStringList subtitles = options.descriptions;
        const QStringList icons{ServerHostConfig::getResUrl(QStringLiteral("ic_book_new.svg")),
                                ServerHostConfig::getResUrl(QStringLiteral("ic_book_copy2.svg")),
                                ServerHostConfig::getResUrl(QStringLiteral("ic_book_member2.svg"))};
        QPointer<QWidget> sheetPtr(sheet);
        options.itemBuilder = [titles, subtitles, icons, sheetPtr, self](QWidget* parent,
                                                                         int index) -> QWidget* {
            // Titles, hints, icons, colours and the tap branches below share one index, so a new
            // entry has to be added at the same place in each.
            static const QList<QColor> colours{QColor(0x3792FA), QColor(0x25B87A), QColor(0xF5A623)};
            SheetOptionColoredItemWidget::Params params;
            params.title = titles.value(index);
            params.subTitle = subtitles.value(index);
            params.iconUrl = icons.value(index);
            params.color = colours.value(index);
            params.isLast = index == titles.size() - 1;
            params.onTap = [sheetPtr, self, index] {
                // The sheet is closed before the next page opens, and that page is opened from
                // this one, not from the closing sheet.
                if (sheetPtr)
                    closeSheet(sheetPtr);
                if (!self)
                    return;
                // Index 0 creates, 1 copies, and the remaining entry joins, which does nothing
                // while openJoin is unset.
                if (index == 0)
                    BookSubmitPage::show(self);
                else if (index == 1)
                    self->chooseBookToCopy();
                else if (openJoin)
                    openJoin(self);
            };
            auto* item = new SheetOptionColoredItemWidget(params, parent);
            item->setObjectName(QStringLiteral("bookAddOption%1").arg(index));
            return item;
        };
        return BasePage::create<SimpleOptionListSheet>(std::move(options));
    });
}

void BookListPage::showSettingSheet()
{
    QPointer<BookListPage> self(this);
    BookListOptionsDialog::Options options;
    options.showColumns = Responsive::isMobile(window()->size());
    // Before build() there is no grid to ask, so the saved count stands in.
    options.columns = m_grid ? m_grid->columns() : m_state->savedColumns();
    options.onHidden = [self] {
        if (self)
            gotoPage(self, BasePage::create<BookListPage>(0));
    };
    options.onGuide = [self] {
        if (self)
            self->gotoUserGuide();
    };
    options.onColumns = [self](int columns) {
        if (self)
            self->m_state->setSavedColumns(columns);
    };
    BookListOptionsDialog::show(this, std::move(options));
}

// Offers shown and hidden books alike, but leaves out the default book that lives only on the
// device.
void BookListPage::chooseBookToCopy()
{
    ChooseBookSheet::Options options;
    options.title = S::title_choose_book_to_copy();
    options.visible = -1;
    options.selectedBookId = -2;
    options.withLocalDefault = false;
    ChooseBookSheet::openSingle(this, std::move(options), [this](const Book& book) { startCopyBook(book); });
}

void BookListPage::startCopyBook(const Book& book)
{
    QPointer<LoadingDialog> loading(showLoadingDialog(this, {}, false));
    // The lambda takes its values as parameters, not captures. Parameters are copied into the
    // coroutine frame, whereas captures would vanish with the temporary lambda while the copy is
    // still suspended.
    startTask(
        [](QPointer<BookListState> state, QPointer<LoadingDialog> loading, qint64 id) -> QCoro::Task<void> {
            if (state) {
                QCoro::Task<std::optional<Book>> task = state->copyBook(id);
                co_await std::move(task);
            }
            // Runs whatever the copy returned, so a failed copy does not leave the dialog up. The
            // dialog may already be closed or destroyed by this time, hence both tests.
            if (loading && !loading->isClosed())
                loading->close();
        }(QPointer(m_state), loading, book.bookid));
}

void BookListPage::gotoUserGuide()
{
    GotoHandler::openGoto(this, GotoHandler::helpSiteUrl(kGuidePath));
}

} // namespace zv
