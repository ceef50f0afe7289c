/*
 * Runs the page frame the cycle lists share: a delayed first load, a lazily built list of cards
 * ending in tips, and floating add and sort buttons. Subclasses supply the presenter, the items
 * and the sorting, and hand their results back through delivered(), which rebuilds the rows.
 * m_ready holds rows and refreshes back until the presenter has been made. m_running and
 * m_refreshPending fold requests made during a load into one later run, which refreshEnded()
 * starts.
 */
#include "ui/cycle/cycle_list_page_base.h"

#include "i18n/s.h"
#include "net/catcher/start_task.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/kit_icon.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/zv_button_common.h"
#include "ui/kit/zv_refresh_indicator.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kGap = 12;
constexpr int kButtonHeight = 44;
constexpr int kFloatingBottom = 16;

} // namespace

CycleListPageBase::CycleListPageBase(Key key, std::function<void()> onLoadFinished, bool pullToRefresh,
                                     QWidget* parent)
    : BasePage(key, parent), m_onLoadFinished(std::move(onLoadFinished)), m_pullToRefresh(pullToRefresh)
{
    auto* layout = new QVBoxLayout(this);
    // The list ends above the floating buttons: they never cover a card's
    // figures or a line of the tips.
    layout->setContentsMargins(0, 0, 0, kButtonHeight + kFloatingBottom + kGap / 2);
    layout->setSpacing(0);

    m_list = new LazyWidgetList;
    m_list->setObjectName(QStringLiteral("cycle_list"));
    m_list->setShrinkWrap(false);
    m_list->setEstimatedRowHeight(160);
    // On a wide window the cards keep to a readable column.
    m_list->setMaxRowWidth(ReadableColumn::kWidth);
    // Lets eventFilter() see the list's key presses, so that Enter can open the current card.
    m_list->installEventFilter(this);
    QPointer<CycleListPageBase> self(this);
    m_indicator = new ZVRefreshIndicator(
        m_list,
        [self]() -> QCoro::Task<void> {
            if (self)
                co_await self->refreshTask();
        },
        pullToRefresh, this);
    connect(m_indicator, &ZVRefreshIndicator::refreshFinished, this, &CycleListPageBase::refreshEnded);
    layout->addWidget(m_indicator, 1);

    // Kept out of the layout, so placeFloatingRow() has to set its geometry. Its top lies 44 + 16
    // = 60 pixels above the page's bottom and the list ends at 66, which leaves a gap of 6.
    m_floating = new QWidget(this);
    m_floating->setObjectName(QStringLiteral("cycle_floating_row"));
    auto* row = new QHBoxLayout(m_floating);
    row->setContentsMargins(kGap, 0, kGap, 0);
    row->setSpacing(kGap);
    m_addButton = new ZVButtonCommon(S::common_add_with_plus(), [self] {
        if (self)
            self->startAdd();
    });
    m_addButton->setObjectName(QStringLiteral("cycle_add"));
    m_addButton->setMinimumHeight(kButtonHeight);
    row->addWidget(m_addButton, 1);
    m_floating->raise();
}

CycleListPageBase::~CycleListPageBase() = default;

void CycleListPageBase::initState()
{
    QPointer<CycleListPageBase> self(this);
    // Until this fires, rebuild() shows no rows and startRefresh() only notes the request. With
    // the page as context object, the timer does not fire after the page's destruction.
    QTimer::singleShot(kPresenterDelayMs, this, [self] {
        if (self)
            self->runFirstRefresh();
    });
}

void CycleListPageBase::runFirstRefresh()
{
    // The order matters: rebuild() shows nothing while m_ready is false, and a refresh needs the
    // presenter to do its work. The rebuild in between puts up the tips before the load has
    // delivered anything.
    m_ready = true;
    createPresenter();
    rebuild();
    refreshNow();
}

void CycleListPageBase::startRefresh()
{
    // The pending mark is a single flag, so three requests during one run lead to one further run,
    // not three.
    if (!m_ready || m_running) {
        // Once the running (or first) load has ended.
        m_refreshPending = true;
        return;
    }
    refreshNow();
}

void CycleListPageBase::refreshNow()
{
    if (m_pullToRefresh) {
        // When the indicator does not take the request, it is kept for the next refreshEnded() to
        // pick up.
        if (!m_indicator->refresh())
            m_refreshPending = true;
        return;
    }
    QPointer<CycleListPageBase> self(this);
    // The page is a parameter and not a capture: a coroutine keeps copies of its parameters, while
    // the captures would vanish with this temporary lambda at the first suspension.
    startTask([](QPointer<CycleListPageBase> page) -> QCoro::Task<void> {
        if (!page)
            co_return;
        co_await page->refreshTask();
        // The indicator takes no part in this run and so gives no refreshFinished signal; the end
        // has to be reported by hand.
        if (page)
            page->refreshEnded();
    }(self));
}

QCoro::Task<void> CycleListPageBase::refreshTask()
{
    // Set inside the task, so that a run the user starts by pulling counts as running too.
    m_running = true;
    QPointer<CycleListPageBase> self(this);
    co_await runRefresh();
    if (self)
        m_running = false;
}

void CycleListPageBase::refreshEnded()
{
    m_running = false;
    if (!m_refreshPending)
        return;
    // Cleared before the next run starts, so that a request arriving during that run is noted
    // afresh.
    m_refreshPending = false;
    QPointer<CycleListPageBase> self(this);
    // From the event loop: the indicator is still ending its own run.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->refreshNow();
    });
}

void CycleListPageBase::refreshAfterEvent()
{
    if (!m_ready)
        return; // the first load reads the table anyway
    // Not held back by a running load, unlike the full refresh after it, which startRefresh() may
    // put off.
    refreshLocal();
    startRefresh();
}

void CycleListPageBase::delivered(bool changed)
{
    // A load that brought no list arrives with false: the old rows stay, but the callback below
    // still hears that the load has ended.
    if (changed)
        rebuild();
    if (m_onLoadFinished)
        m_onLoadFinished();
}

void CycleListPageBase::rebuild()
{
    if (!m_ready) {
        m_list->setRows(0, {});
        return;
    }
    const int count = itemCount();
    QPointer<CycleListPageBase> self(this);
    // One row more than there are items, for the tips. With 3 items, rows 0 to 2 are cards and row
    // 3 holds the tips; with none, the tips stand alone. The count is fixed in the builder, so a
    // change of the items must be followed by a rebuild.
    m_list->setRows(count + 1, [self, count](int row) -> QWidget* {
        if (!self)
            return nullptr;
        QWidget* parent = self->m_list->viewport();
        return row < count ? self->buildItem(row, parent) : self->buildTips(parent);
    });

    const bool withSort = count >= kSortButtonFrom;
    // The button is made or removed only when the count crosses the threshold; rebuilds on the
    // same side of it leave the existing button alone.
    if (withSort && !m_sortButton) {
        auto* sort = new QToolButton(m_floating);
        sort->setObjectName(QStringLiteral("cycle_sort"));
        sort->setToolTip(S::installment_sort_title());
        const ThemeData& theme = ThemeHelper::currentTheme();
        sort->setIcon(KitIcon::assetPixmap(QStringLiteral("assets/icons/ic_sort_rounded.svg"),
                                           theme.raisedButtonText, 24));
        sort->setIconSize(QSize(24, 24));
        sort->setFixedSize(kButtonHeight, kButtonHeight);
        sort->setStyleSheet(QStringLiteral("QToolButton{background:%1;border:none;border-radius:8px;}")
                                .arg(theme.raisedButtonBackground.name(QColor::HexArgb)));
        connect(sort, &QToolButton::clicked, this, [this] { openSortMenu(); });
        static_cast<QHBoxLayout*>(m_floating->layout())->insertWidget(0, sort);
        m_sortButton = sort;
    } else if (!withSort && m_sortButton) {
        // Deletion waits for the event loop, so the button must leave the layout and the pointer
        // must be cleared now; otherwise the next rebuild could still take it for a live button.
        m_sortButton->deleteLater();
        m_floating->layout()->removeWidget(m_sortButton);
        m_sortButton = nullptr;
    }
    placeFloatingRow();
}

QWidget* CycleListPageBase::buildTips(QWidget* parent) const
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("cycle_tips"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(kGap, kGap, kGap, kGap);
    column->setSpacing(8);
    for (const QString& text : tips()) {
        auto* label = new PlainLabel(text, box);
        label->setWordWrap(true);
        applyTextStyle(label, buildHintTextStyle());
        column->addWidget(label);
    }
    return box;
}

QMenu* CycleListPageBase::openSortMenu()
{
    if (m_menu)
        m_menu->deleteLater();
    QPointer<CycleListPageBase> self(this);
    m_menu = CycleSortMenu::build(this, sortEntries(), currentSort(), [self](int type) {
        // The current sort is read again at the tap, so the next order follows from the sort in
        // force then and not from the one at opening.
        if (self)
            self->sortBy(CycleSortMenu::next(self->currentSort(), type));
    });
    // Without a sort button the menu is placed against the floating row itself.
    QWidget* anchor = m_sortButton ? static_cast<QWidget*>(m_sortButton.data()) : m_floating;
    const QSize size = m_menu->sizeHint();
    // Opens upwards, as the buttons sit at the page's bottom: a menu 200 high starts at y = -200,
    // so its lower edge meets the anchor's top.
    m_menu->popup(anchor->mapToGlobal(QPoint(0, -size.height())));
    return m_menu;
}

QAbstractScrollArea* CycleListPageBase::primaryScrollArea() const
{
    return m_list;
}

bool CycleListPageBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const int row = m_list->currentIndex().row();
            // No current row gives -1 and the tips row equals itemCount(); both fall through to
            // the base class, as other keys do. For a card, returning true keeps the key from the
            // list's own handling.
            if (row >= 0 && row < itemCount()) {
                openItem(row);
                return true;
            }
        }
    }
    return BasePage::eventFilter(watched, event);
}

void CycleListPageBase::resizeEvent(QResizeEvent* event)
{
    BasePage::resizeEvent(event);
    placeFloatingRow();
}

void CycleListPageBase::placeFloatingRow()
{
    const int height = kButtonHeight;
    // The buttons stay over the cards' column.
    const int rowWidth = std::min(width(), ReadableColumn::kWidth);
    // Centred like the cards: if the column were 600 wide, a page of 1000 would give x = 200,
    // while a page narrower than the column gives x = 0 and its full width.
    m_floating->setGeometry((width() - rowWidth) / 2, this->height() - height - kFloatingBottom, rowWidth,
                            height);
    m_floating->raise();
}

} // namespace zv
