/*
 * Builds one tab of category cards and keeps it in step with its state object. Taps, bus events,
 * the first timer and the pull to refresh all go to the state or the actions; the state then emits
 * `changed`, and `rebuild()` replaces all cards from its list. Nothing here edits a card in place,
 * so whatever must survive a change, such as expansion, lives in the state, and focus is carried
 * over by hand.
 */
#include "ui/category/manage/cate_manage_single_page.h"

#include "net/catcher/start_task.h"
#include "ui/category/category_item.h"
#include "ui/category/category_manage_card.h"
#include "ui/category/manage/cate_manage_actions.h"
#include "ui/category/manage/cate_manage_single_state.h"
#include "ui/kit/display/empty_list_hint_widget.h"
#include "ui/kit/display/lazy_load_empty_page.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/display/responsive_list_footer.h"
#include "ui/kit/zv_refresh_indicator.h"

#include <QApplication>
#include <QGridLayout>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kSideMargin = 12;

} // namespace

CateManageSinglePage::CateManageSinglePage(Key key, int kind, Book book,
                                           std::function<void(bool)> onRefreshing, QWidget* parent)
    : BasePage(key, parent), m_onRefreshing(std::move(onRefreshing))
{
    setObjectName(QStringLiteral("CateManageSinglePage%1").arg(kind));
    // The state comes first because the actions keep a pointer to it. Both are children of the
    // page and are deleted with it.
    m_state = new CateManageSingleState(kind, std::move(book), this);
    m_actions = new CateManageActions(this, m_state);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_stack = new QStackedWidget(this);
    column->addWidget(m_stack);
    // The placeholder must stay at index 0 and the content at index 1: `rebuild()` and
    // `isContentShown()` rely on these numbers.
    m_stack->addWidget(new LazyLoadEmptyPage(m_stack));

    auto* content = new QWidget(m_stack);
    auto* layers = new QGridLayout(content);
    layers->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("category_manage_scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_listBody = new QWidget;
    m_listBody->setAutoFillBackground(false);
    auto* body = new QVBoxLayout(m_listBody);
    body->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    body->setSpacing(0);
    auto* cards = new QWidget(m_listBody);
    m_cardColumn = new QVBoxLayout(cards);
    m_cardColumn->setContentsMargins(0, 0, 0, 0);
    m_cardColumn->setSpacing(0);
    body->addWidget(cards);
    body->addWidget(new ResponsiveListFooter(false, m_listBody));
    body->addStretch(1);
    // On a wide window the categories keep to a readable column.
    auto* holder = new ReadableColumn(m_listBody);
    m_scroll->setWidget(holder);
    // Has to follow `setWidget()`, which turns the automatic background fill on.
    holder->setAutoFillBackground(false);
    QPointer<CateManageSingleState> state(m_state);
    // A pull always forces the server call. Awaiting it keeps the indicator's task running until
    // the refresh has ended, and the weak pointer covers a state that is already gone.
    m_indicator = new ZVRefreshIndicator(m_scroll, [state]() -> QCoro::Task<void> {
        if (state)
            co_await state->onRefresh(true);
    });
    layers->addWidget(m_indicator, 0, 0);
    m_empty = new EmptyListHintWidget(content);
    m_empty->setObjectName(QStringLiteral("category_manage_empty"));
    // The pull and F5 still reach the list under the hint.
    m_empty->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_empty->setVisible(false);
    // Shares the grid cell of the indicator and is added after it, so the hint lies on top of the
    // list.
    layers->addWidget(m_empty, 0, 0, Qt::AlignCenter);
    m_stack->addWidget(content);

    connect(m_state, &CateManageSingleState::changed, this, &CateManageSinglePage::rebuild);
    connect(m_state, &CateManageSingleState::refreshingChanged, this, [this](bool refreshing) {
        if (m_onRefreshing)
            m_onRefreshing(refreshing);
    });
}

CateManageSinglePage::~CateManageSinglePage() = default;

int CateManageSinglePage::kind() const
{
    return m_state->kind();
}

BasePage::EventHandlers CateManageSinglePage::initEventBus()
{
    // These two events carry the bare kind, so a tab ignores changes of the other kind. The
    // deletion event sent by `CateManageActions` carries a list of id and kind instead, and its
    // handler reloads without looking at it. All three read the table only.
    const auto sameKind = [this](const QVariant& data) {
        if (data.toInt() == m_state->kind())
            m_state->loadData(false);
    };
    return {{QStringLiteral("category.update"), sameKind},
            {QStringLiteral("category.reorder"), sameKind},
            {QStringLiteral("category.delete"), [this](const QVariant&) { m_state->loadData(false); }}};
}

void CateManageSinglePage::initState()
{
    QPointer<CateManageSinglePage> self(this);
    // With the page as context object, the timer's call is dropped if the page is destroyed first.
    QTimer::singleShot(kLoadDelayMs, this, [self] {
        if (self)
            self->m_state->loadData(true);
    });
}

void CateManageSinglePage::forceRefresh()
{
    startTask(m_state->onRefresh(true));
}

QList<CategoryManageCard*> CateManageSinglePage::cards() const
{
    return m_cards;
}

CategoryManageCard* CateManageSinglePage::cardOf(qint64 id) const
{
    for (CategoryManageCard* card : m_cards) {
        // A card whose category has no id never matches, as an empty optional is unequal to any
        // number.
        if (card->category().id == id)
            return card;
    }
    return nullptr;
}

QAbstractScrollArea* CateManageSinglePage::primaryScrollArea() const
{
    return m_scroll;
}

bool CateManageSinglePage::isContentShown() const
{
    return m_stack->currentIndex() == 1;
}

void CateManageSinglePage::rebuild()
{
    // Keeps the placeholder up until the state has read its list once; an empty list that was read
    // does pass.
    if (!m_state->isLoaded())
        return;
    m_stack->setCurrentIndex(1);
    // The focused card keeps the focus through the rebuild (keyboard use).
    std::optional<qint64> focused;
    // Has to run before the old cards are hidden, since hiding a widget takes its focus away.
    for (CategoryManageCard* card : std::as_const(m_cards)) {
        if (card->window()->focusWidget() == card)
            focused = card->category().id;
    }
    for (CategoryManageCard* card : std::as_const(m_cards)) {
        m_cardColumn->removeWidget(card);
        card->hide();
        // A tap on a card can lead here through `toggleExpanded()`, so the card may still be
        // running its own handler and must not be deleted on the spot. Taking it out of the layout
        // and hiding it keeps it from showing beside its replacement.
        card->deleteLater();
    }
    m_cards.clear();

    QPointer<CateManageActions> actions(m_actions);
    QPointer<CateManageSingleState> state(m_state);
    CategoryManageCallbacks callbacks;
    callbacks.onTap = [state](const Category& category) {
        if (state)
            state->toggleExpanded(category.id.value_or(-1));
    };
    callbacks.onMore = [actions](const Category& category) {
        if (actions)
            actions->onParentOption(category);
    };
    callbacks.onSubTap = [actions](const Category& parent, const Category& sub) {
        if (actions)
            actions->onSubOption(parent, sub);
    };
    callbacks.onAddSub = [actions](const Category& parent, int) {
        if (actions)
            actions->addSubCategory(parent);
    };
    QWidget* cardParent = m_cardColumn->parentWidget();
    for (const Category& category : m_state->cateList()) {
        auto* card = buildCategoryItemForManage(category, m_state->isExpanded(category.id.value_or(-1)),
                                                callbacks, cardParent);
        m_cardColumn->addWidget(card);
        m_cards << card;
        // The test of `focused` itself matters: two empty optionals compare equal, so without it a
        // category lacking an id would grab the focus when no card had it.
        if (focused && category.id == focused) {
            // A widget takes the focus only once shown.
            card->show();
            card->setFocus();
        }
    }
    m_empty->setVisible(m_state->cateList().isEmpty());
}

} // namespace zv
