/*
 * Builds the search page and keeps its widgets in step with `SearchPageState`. User input goes to
 * the state, and the state's signals come back to refresh the filter bar, the list, the summary
 * card, the empty hint and the panels. The keyword field and the summary card live inside the list
 * as index widgets of its two top rows, while the panels, the shade, the indicator and the hint
 * lie over the list and are placed by hand. The first load waits for the first paint.
 */
#include "ui/search/search_page.h"

#include "core/toast.h"
#include "i18n/s.h"
#include "ui/book/choose_book_sheet.h"
#include "ui/kit/activity_indicator.h"
#include "ui/kit/display/animation_utils.h"
#include "ui/kit/display/empty_list_hint_widget.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/display/window_size_watcher.h"
#include "ui/kit/input/search_widget_in_list.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/bill/list/bill_list_stat_summary_widget.h"
#include "ui/search/date_filter_panel.h"
#include "ui/search/more_filter_panel.h"
#include "ui/search/search_dimming_layer.h"
#include "ui/search/search_filter_button.h"
#include "ui/search/search_list_delegate.h"
#include "ui/search/search_list_model.h"
#include "ui/search/search_page_state.h"
#include "ui/namedpages/named_pages.h"
#include "ui/sync/sync_ing_action_button.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace zv {

namespace {

// In a window narrower than this the app bar's title is not centred.
constexpr int kPhoneWidth = 500;

/// The summary card inset from the list's sides.
QWidget* insetSummary(BillListStatSummaryWidget* card)
{
    // Made without a parent, because the list takes ownership when it becomes an index widget.
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("search_summary_box"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(SearchListDelegate::kSide, 0, SearchListDelegate::kSide, 0);
    layout->setSpacing(0);
    layout->addWidget(card);
    return box;
}

QVariantAnimation* slideAnimation(QObject* parent)
{
    auto* a = new QVariantAnimation(parent);
    a->setDuration(SearchPage::kSlideMs);
    a->setEasingCurve(AnimationUtils::easeInOut());
    return a;
}

void clearKeyboardFocus()
{
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
}

} // namespace

// The order matters here: the model and the delegate come before the widgets set into the list's
// rows, and the shade before the panels over it. The signals are connected once the widgets they
// reach exist, and the first bar and card are built last.
SearchPage::SearchPage(Key key, QWidget* parent) : BasePage(key, parent), m_state(new SearchPageState(this))
{
    setObjectName(QStringLiteral("search_page"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    // A starting guess, so that there is an app bar from the beginning; the size watcher below
    // rebuilds it when the window proves narrow.
    m_phone = false;
    buildAppBar();

    // The strip spans the window; its buttons keep to the results' column.
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("search_filter_strip"));
    strip->setAutoFillBackground(true);
    QPalette barPalette = strip->palette();
    barPalette.setColor(QPalette::Window, ThemeHelper::currentTheme().scheme.surface);
    strip->setPalette(barPalette);
    auto* stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(0, 0, 0, 0);
    m_bar = new QWidget;
    m_bar->setObjectName(QStringLiteral("search_filter_bar"));
    auto* barRow = new QHBoxLayout(m_bar);
    barRow->setContentsMargins(0, 0, 0, 0);
    barRow->setSpacing(0);
    stripRow->addWidget(new ReadableColumn(m_bar, ReadableColumn::kWidth, strip));
    m_column->addWidget(strip);
    auto* divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette dividerPalette = divider->palette();
    dividerPalette.setColor(QPalette::Window, ThemeHelper::currentTheme().dividerColor);
    divider->setPalette(dividerPalette);
    m_column->addWidget(divider);
    // The strip and the divider were given the colours of the theme they were
    // made in.
    new ThemeChangeWatcher(this, [strip, divider] {
        const ThemeData& now = ThemeHelper::currentTheme();
        QPalette stripPalette = strip->palette();
        stripPalette.setColor(QPalette::Window, now.scheme.surface);
        strip->setPalette(stripPalette);
        QPalette linePalette = divider->palette();
        linePalette.setColor(QPalette::Window, now.dividerColor);
        divider->setPalette(linePalette);
    });

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("search_body"));
    m_body->installEventFilter(this);
    m_column->addWidget(m_body, 1);

    m_list = new QListView(m_body);
    m_list->setObjectName(QStringLiteral("search_result_list"));
    m_list->setFrameShape(QFrame::NoFrame);
    // Headers, bills and the two top rows differ in height, so the view may not measure one row
    // and reuse it.
    m_list->setUniformItemSizes(false);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setMouseTracking(true);
    // Long result lists are laid out a batch at a time, so the first rows show at once.
    m_list->setLayoutMode(QListView::Batched);
    m_list->setBatchSize(1000);
    m_model = new SearchListModel(m_list);
    m_list->setModel(m_model);
    m_delegate = new SearchListDelegate(m_model, m_list);
    m_list->setItemDelegate(m_delegate);
    // A new viewport width changes the height of the two top rows, which `eventFilter` reports to
    // the delegate.
    m_list->viewport()->installEventFilter(this);
    // On a wide window the results keep to a readable column.
    ReadableColumn::centreViewport(m_list);
    // Scrolling the results ends typing in the keyword field.
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (m_field && m_field->lineEdit()->hasFocus())
            m_field->lineEdit()->clearFocus();
    });

    SearchWidgetInList::Options fieldOptions;
    fieldOptions.hintText = S::bill_search_hint();
    m_field =
        new SearchWidgetInList([this](const QString& text) { m_state->setKeyword(text); }, fieldOptions);
    m_field->setObjectName(QStringLiteral("search_keyword"));
    // The view owns the field from here on. The model does not remove this row, so the field keeps
    // its text and focus while the results change.
    m_list->setIndexWidget(m_model->index(SearchListModel::kFieldRow), m_field);
    // Lets the state read the field's present text whenever it needs it, apart from the changes
    // reported above.
    m_state->setFieldText([field = m_field] { return field->text(); });

    m_dim = new SearchDimmingLayer(
        [this] {
            // A tap beside a panel closes it without confirming, so what was typed there does not
            // reach the search.
            clearKeyboardFocus();
            m_state->closePanels();
        },
        m_body);

    // Each panel has its own slide and level, so one can go up while the other comes down.
    m_dateSlide = slideAnimation(this);
    m_moreSlide = slideAnimation(this);
    connect(m_dateSlide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_dateLevel = v.toDouble();
        placePanels();
    });
    connect(m_moreSlide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_moreLevel = v.toDouble();
        placePanels();
    });

    m_datePanel = new DateFilterPanel([this](const DateFilter& date) { m_state->onDateChosen(date); },
                                      m_state->dateFilter(), m_body);
    m_datePanel->setAnimation(m_dateSlide);
    m_datePanel->hide();
    m_morePanel =
        new MoreFilterPanel([this](const MoreFilterState::Result& r) { m_state->onMoreChosen(r); }, m_body);
    m_morePanel->setAnimation(m_moreSlide);
    m_morePanel->hide();

    m_loading = new ActivityIndicator(24, QColor(), m_body);
    m_loading->setObjectName(QStringLiteral("search_loading"));
    m_loading->hide();
    // Without it a search that found nothing looks like one still running.
    m_empty = new EmptyListHintWidget(m_body);
    m_empty->setObjectName(QStringLiteral("search_empty"));
    // The hint lies over the list, which should still scroll and take clicks through it.
    m_empty->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_empty->hide();

    connect(m_state, &SearchPageState::changed, this, &SearchPage::onChanged);
    connect(m_state, &SearchPageState::panelsChanged, this, &SearchPage::animatePanels);
    connect(m_state, &SearchPageState::resultsChanged, this, [this] {
        // The model takes the rows before the card and the hint are refreshed. `m_answered` has to
        // be set before the hint is checked, or the first empty result would show none.
        m_model->setResults(m_state->results(), m_state->shownRows());
        m_answered = true;
        rebuildSummary();
        updateEmptyHint();
    });
    connect(m_state, &SearchPageState::totalsChanged, m_model, &SearchListModel::refreshTotals);

    new WindowSizeWatcher(this, [this] {
        // At 499 the window counts as a phone, at 500 it does not. The bar is rebuilt only on
        // crossing that width, not on each resize.
        const bool phone = window()->width() < kPhoneWidth;
        if (phone != m_phone) {
            m_phone = phone;
            buildAppBar();
        }
    });
    rebuildBar();
    // Gives the summary row a widget before the first search, with no figures in it yet.
    rebuildSummary();
}

SearchPage::~SearchPage() = default;

void SearchPage::registerPages()
{
    NamedPages::setBuilder(PageNames::kSearch,
                           [](const QVariantMap&) { return BasePage::create<SearchPage>(); });
}

BasePage::EventHandlers SearchPage::initEventBus()
{
    // A bill added, edited, deleted or brought by a sync may enter or leave the results, so the
    // state loads again.
    const auto reload = [this](const QVariant&) { m_state->loadFromLocal(); };
    return {
        {QStringLiteral("bill.edit"), reload},
        {QStringLiteral("bill.delete"), reload},
        {QStringLiteral("bill.add"), reload},
        {QStringLiteral("bill.on_sync_success"), reload},
    };
}

// Nothing is loaded here: the first paint starts the first search.
void SearchPage::initState() {}

void SearchPage::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.fillRect(rect(), ThemeHelper::currentTheme().scaffoldBackground);
    BasePage::paintEvent(event);
    if (m_drawn)
        return;
    // Set before the timer starts, so repaints during the delay do not start a second one.
    m_drawn = true;
    QPointer<SearchPage> self(this);
    // The delay lets the page appear before the search takes up time. A page hidden in the
    // meantime does not search.
    QTimer::singleShot(kFirstSearchDelayMs, this, [self] {
        if (self && self->isVisible())
            self->m_state->loadFromLocal();
    });
}

QAbstractScrollArea* SearchPage::primaryScrollArea() const
{
    return m_list;
}

void SearchPage::buildAppBar()
{
    if (m_appBar) {
        // `deleteLater` leaves the old bar alive for a moment, so it leaves the layout first and
        // takes no room beside the new one.
        m_column->removeWidget(m_appBar);
        m_appBar->deleteLater();
    }
    ZVAppBar::Params params;
    params.title = S::search_title();
    params.centerTitle = !m_phone;
    params.withDivider = false;
    params.tapScrollToTop = true;
    params.actions << new SyncIngActionButton;
    m_appBar = new ZVAppBar(std::move(params), this);
    m_appBar->setObjectName(QStringLiteral("search_app_bar"));
    // Placed at the top explicitly, because on a rebuild the strip, the divider and the body
    // already stand in the column.
    m_column->insertWidget(0, m_appBar);
}

QList<SearchFilterButton*> SearchPage::filterButtons() const
{
    // Buttons of an earlier bar wait for their deletion outside the layout.
    QList<SearchFilterButton*> buttons;
    QLayout* row = m_bar->layout();
    for (int i = 0; i < row->count(); ++i) {
        if (auto* b = qobject_cast<SearchFilterButton*>(row->itemAt(i)->widget()))
            buttons << b;
    }
    return buttons;
}

// The buttons cannot change their label or colour once made, so any change of state replaces the
// whole row.
void SearchPage::rebuildBar()
{
    auto* row = static_cast<QHBoxLayout*>(m_bar->layout());
    // The old buttons go with deleteLater: a button may rebuild the bar from its own tap.
    while (QLayoutItem* item = row->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Until its deletion the button is still a child of the bar and would be drawn under
            // the new ones.
            w->hide();
            w->deleteLater();
        }
        // `takeAt` hands the layout item over to the caller; deleting it does not delete the
        // widget.
        delete item;
    }
    const SearchPageState& s = *m_state;
    auto* date = new SearchFilterButton(
        s.isDateOpen(), false, s.dateFilter().getTitle(), [this] { m_state->toggleDatePanel(); }, m_bar);
    date->setObjectName(QStringLiteral("search_date_button"));
    // Equal stretch and ignored width hints share the bar evenly: 600 gives two buttons 300 each,
    // or three 200 each.
    row->addWidget(date, 1);
    auto* more = new SearchFilterButton(
        s.isFilterOpen(), s.isFilterHighlighted(), S::search_more_title(),
        [this] { m_state->toggleFilterPanel(); }, m_bar);
    more->setObjectName(QStringLiteral("search_more_button"));
    row->addWidget(more, 1);
    if (SearchPageState::showsBooksButton()) {
        auto* books = new SearchFilterButton(
            false, false, s.booksLabel(),
            [this] {
                // The sheet opens over the page, so an open panel is closed first instead of
                // waiting behind it.
                m_state->closePanels();
                chooseBook();
            },
            m_bar);
        books->setObjectName(QStringLiteral("search_books_button"));
        row->addWidget(books, 1);
    }
}

// Makes a new card with the present figures and sort direction. Without results the figures keep
// their defaults, and the card itself decides through `isShown` whether there is anything to show.
void SearchPage::rebuildSummary()
{
    const SearchPageState& s = *m_state;
    BillListStatSummaryWidget::Figures figures;
    if (s.results()) {
        figures.stat = s.results()->total();
        figures.typeCounts = s.results()->typeCounts();
        figures.count = s.results()->billCount();
    }
    auto* card = new BillListStatSummaryWidget(
        S::search_summary(), figures, false, [this] { m_state->toggleSort(); },
        s.newestFirst() ? SortIconButton::Direction::Down : SortIconButton::Direction::Up);
    card->setObjectName(QStringLiteral("search_summary"));
    QWidget* box = insetSummary(card);
    // The view deletes the card it replaces, and shows the new one.
    m_list->setIndexWidget(m_model->index(SearchListModel::kSummaryRow), box);
    // A first screen's totals would be those of its rows only: the card
    // waits for the whole list.
    box->setVisible(card->isShown() && !s.isFirstScreen());
    m_summary = card;
    // Comes after the visibility is settled, because the delegate gives a hidden box a height of
    // 0.
    m_delegate->topRowsChanged();
}

void SearchPage::onChanged()
{
    // Runs first and unconditionally, as the labels, the open arrows and the highlight come from
    // the state.
    rebuildBar();
    // Over a first screen of results the indicator would hide their rows.
    m_loading->setVisible(m_state->isLoading() && !m_state->isFirstScreen());
    if (m_state->isLoading())
        m_loading->raise();
    updateEmptyHint();
}

void SearchPage::updateEmptyHint()
{
    // Waits for a first answer, so the page does not claim an empty result before it has searched.
    // Loading hides the hint again, even when the last result was empty.
    const bool show = m_answered && !m_state->isLoading() && m_state->shownRows() == 0;
    m_empty->setVisible(show);
    if (show) {
        placeEmptyHint();
        // Under the panels and their dimming, above the list.
        m_empty->stackUnder(m_dim);
    }
}

void SearchPage::placeEmptyHint()
{
    const QRect area = m_body->rect();
    const QWidget* field = m_list->indexWidget(m_model->index(SearchListModel::kFieldRow));
    // The lower edge of the keyword field in the body's coordinates, so the hint does not cover
    // the field.
    const int top = field ? field->mapTo(m_body, QPoint(0, field->height())).y() : 0;
    const QSize hint = m_empty->sizeHint();
    // The hint gets a third of the spare height above it. With a body 600 high, the field ending
    // at 60 and a hint 89 high, 539 is free and the hint starts at 60 + 150 = 210. A hint higher
    // than the free space starts right under the field.
    const int free = qMax(0, area.bottom() - top);
    m_empty->setGeometry(
        QRect(QPoint(area.center().x() - hint.width() / 2, top + qMax(0, (free - hint.height()) / 3)), hint));
}

// Brings the panels and the shade to what the state says. One shade serves both panels, so
// changing from one panel to the other leaves it open.
void SearchPage::animatePanels()
{
    const SearchPageState& s = *m_state;
    m_datePanel->setOpen(s.isDateOpen());
    m_morePanel->setOpen(s.isFilterOpen());
    m_dim->setOpen(s.isDateOpen() || s.isFilterOpen());
    // Slides from where the panel stands now, so a panel reversed halfway turns round without a
    // jump.
    const auto run = [](QVariantAnimation* a, double from, bool open) {
        const double to = open ? 1.0 : 0.0;
        // Stopped before the comparison, so an earlier slide cannot carry on once the panel has
        // reached its target.
        a->stop();
        // `qFuzzyCompare` does not work against 0, so both values are moved up by 1.
        if (qFuzzyCompare(from + 1, to + 1))
            return;
        a->setStartValue(from);
        a->setEndValue(to);
        a->start();
    };
    run(m_dateSlide, m_dateLevel, s.isDateOpen());
    run(m_moreSlide, m_moreLevel, s.isFilterOpen());
    // Needed even when no slide starts, to refresh the panels' size and the stacking order.
    placePanels();
}

void SearchPage::chooseBook()
{
    // The choice is made on a copy, so closing the sheet without Confirm leaves the search's books
    // as they are. The callbacks share its ownership because they run after this method has
    // returned.
    auto working = std::make_shared<BookFilter>();
    working->copy(m_state->bookFilter(), false);
    ChooseBookSheet::Options options;
    options.title = S::title_choose_book();
    options.allVisibilities = true;
    options.multiple = true;
    for (const Book& book : working->books())
        options.presetIds << book.bookid;
    options.onChoose = [working](const Book& book) { working->toggle(book); };
    QPointer<SearchPage> self(this);
    options.actions = [working, self](ChooseBookSheet& sheet) {
        // The actions may outlive the sheet, and the confirm action may outlive the page too, so
        // both are held by guarded pointers.
        QPointer<ChooseBookSheet> sheetPtr(&sheet);
        ActionItem all;
        all.text = S::common_select_all();
        all.onTap = [working, sheetPtr] {
            if (sheetPtr)
                working->addAll(sheetPtr->selectAll());
        };
        ActionItem confirm;
        confirm.text = S::common_confirm();
        confirm.useSecondaryColor = true;
        confirm.onTap = [working, sheetPtr, self] {
            // A search needs at least one book: an empty choice gets a message, and the sheet
            // stays open.
            if (working->books().isEmpty()) {
                toast(S::filter_error_choose_book());
                return;
            }
            if (sheetPtr)
                closeSheet(sheetPtr);
            // The one place where the working copy reaches the search.
            if (self)
                self->m_state->setBooks(working->books());
        };
        return QList<ActionItem>{all, confirm};
    };
    openSheet(this, [options](QWidget*) { return BasePage::create<ChooseBookSheet>(options); });
}

// Watches resizes of the body and of the list's viewport. The events are not consumed but go on to
// the base class, since both widgets still have to handle them.
bool SearchPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && m_loading) {
        // Only once everything is built: the filters see the body's children being made.
        if (watched == m_body)
            layoutBody();
        else if (watched == m_list->viewport())
            m_delegate->topRowsChanged();
    }
    return BasePage::eventFilter(watched, event);
}

// The body's children overlap, so no layout can place them and each resize of the body does it
// here.
void SearchPage::layoutBody()
{
    const QRect area = m_body->rect();
    m_list->setGeometry(area);
    m_dim->setGeometry(area);
    const QSize indicator = m_loading->sizeHint();
    m_loading->setGeometry(
        QRect(QPoint(area.center().x() - indicator.width() / 2, area.center().y() - indicator.height() / 2),
              indicator));
    // A hidden hint is left alone, as `updateEmptyHint` places it when it shows again.
    if (m_empty->isVisible())
        placeEmptyHint();
    // The panels' heights follow from the body's width and are limited by its height, so both are
    // worked out again.
    placePanels();
}

// Asks for the height at the body's full width. The limit keeps the panel's lower end within the
// body; the filter panel scrolls what does not fit.
int SearchPage::panelHeight(QWidget* panel) const
{
    const int width = m_body->width();
    const int h = panel->hasHeightForWidth() ? panel->heightForWidth(width) : panel->sizeHint().height();
    return qMin(h, m_body->height());
}

void SearchPage::placePanels()
{
    const int width = m_body->width();
    const auto place = [&](QWidget* panel, double level) {
        const int h = panelHeight(panel);
        // A panel 400 high at level 0.25 lies at -300, with its lowest 100 showing; at level 1 it
        // lies at 0.
        panel->setGeometry(0, int(-(1.0 - level) * h), width, h);
        // At level 0 the panel lies wholly above the body and is hidden too, so it cannot take the
        // keyboard focus.
        panel->setVisible(level > 0);
    };
    // Drawing order: list, shade, date panel, filter panel, indicator.
    m_dim->raise();
    place(m_datePanel, m_dateLevel);
    m_datePanel->raise();
    place(m_morePanel, m_moreLevel);
    m_morePanel->raise();
    // Each raise puts its widget on top of the earlier ones, so the calls run from the lowest
    // layer to the highest.
    m_loading->raise();
}

} // namespace zv
