#include "ui/home/budget/base_home_budget_entry.h"

#include "model/budget/budget_set_v2.h"
#include "model/filter/date_filter.h"
#include "model/home/home_state.h"
#include "net/book_manager.h"
#include "net/catcher/start_task.h"
#include "ui/home/budget/home_budget_loader.h"
#include "ui/theme/theme_change_watcher.h"

#include <QTimer>
#include <QVBoxLayout>

namespace zv {

namespace {

/// What a server reply must still match to be shown.
struct BudgetLoadKey
{
    qint64 bookId = 0;
    QString period;
    bool enabled = false;

    bool operator==(const BudgetLoadKey&) const = default;
};

BudgetLoadKey currentBudgetLoadKey(const HomeState& state)
{
    return {BookManager::instance().currentBook().bookid, state.homeMonth().getValue(),
            state.homeBudgetEnable()};
}

} // namespace

BaseHomeBudgetEntry::BaseHomeBudgetEntry(QWidget* parent) : QWidget(parent), m_state(HomeState::instance())
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setFixedHeight(0);
    m_state.watchHomeBudgetData(this);
    connect(&m_state, &HomeState::homeBudgetDataChanged, this, &BaseHomeBudgetEntry::rebuild);
    connect(&m_state, &HomeState::homeBudgetRefreshChanged, this, [this] { startTask(loadData()); });
    QTimer::singleShot(0, this, [this] { startTask(loadData()); });
    // The card is drawn in colours of the theme it was built in (its settings
    // control, the rings' texts and tracks): a new theme builds it anew.
    new ThemeChangeWatcher(this, [this] {
        delete m_content;
        rebuild();
    });
}

BaseHomeBudgetEntry::~BaseHomeBudgetEntry()
{
    disconnect(&m_state, nullptr, this, nullptr);
    m_state.unwatchHomeBudgetData(this);
}

QCoro::Task<void> BaseHomeBudgetEntry::loadData()
{
    QPointer<BaseHomeBudgetEntry> self(this);
    HomeState& state = m_state;
    if (!state.homeBudgetEnable()) {
        state.setHomeBudgetData(nullptr);
        co_return;
    }
    const DateFilter filter = state.homeMonth();
    state.setHomeBudgetData(HomeBudgetLoader::loadFromDB(filter));
    if (!HomeBudgetLoader::needsServerRefresh(filter))
        co_return;
    const BudgetLoadKey key = currentBudgetLoadKey(state);
    auto task = HomeBudgetLoader::loadFromAPI(filter);
    auto set = co_await std::move(task);
    if (!self || !set || currentBudgetLoadKey(state) != key)
        co_return;
    state.setHomeBudgetData(std::move(set));
}

void BaseHomeBudgetEntry::rebuild()
{
    const auto set = m_state.homeBudgetData();
    // A saved bill or a sync changes the figures, not the card: built anew
    // it would be laid out and painted whole again.
    if (set && m_content && updateContent(*set))
        return;
    delete m_content;
    if (!set) {
        setFixedHeight(0);
        return;
    }
    m_content = buildContent(*set);
    if (!m_content) {
        setFixedHeight(0);
        return;
    }
    layout()->addWidget(m_content);
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    m_content->show();
    updateGeometry();
}

} // namespace zv
