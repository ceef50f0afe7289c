#include "ui/asset/sort/asset_sort_page.h"

#include "i18n/s.h"
#include "model/asset_type.h"
#include "net/catcher/start_task.h"
#include "ui/asset/sort/asset_sort_list_view.h"
#include "ui/asset/sort/asset_sort_page_state.h"
#include "ui/namedpages/named_pages.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/process_button.h"
#include "ui/kit/zv_app_bar.h"

#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

void AssetSortPage::registerPages()
{
    NamedPages::setBuilder(QStringLiteral("AssetSortPage"), [](const QVariantMap& args) {
        return BasePage::create<AssetSortPage>(args.value(QStringLiteral("type")).toInt(),
                                               args.value(QStringLiteral("stype"), -1).toInt(),
                                               args.value(QStringLiteral("status")).toInt());
    });
}

AssetSortPage::AssetSortPage(Key key, int type, int subType, int status, QWidget* parent)
    : BasePage(key, parent)
{
    setObjectName(QStringLiteral("AssetSortPage"));
    m_state = new AssetSortPageState(type, subType, status, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZVAppBar::Params params;
    params.title = AssetType::getTypeName(type) + S::asset_sort_title_prefix();
    params.tapScrollToTop = true;
    m_appBar = new ZVAppBar(params, this);
    layout->addWidget(m_appBar);
    m_hint = new QLabel(S::category_sort_by_drag(), this);
    m_hint->setObjectName(QStringLiteral("dragHint"));
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setContentsMargins(0, 4, 0, 4);
    m_hint->setVisible(false);
    layout->addWidget(m_hint);
    m_list = new AssetSortListView(this);
    layout->addWidget(m_list, 1);
    m_bottomBar = new QWidget(this);
    auto* bar = new QVBoxLayout(m_bottomBar);
    bar->setContentsMargins(16, 8, 16, 24);
    m_save = new ProcessButton(
        S::common_save_orders(), [this] { save(); }, m_bottomBar);
    m_save->setObjectName(QStringLiteral("saveOrders"));
    bar->addWidget(m_save);
    m_bottomBar->setVisible(false);
    layout->addWidget(m_bottomBar);
    connect(m_list, &AssetSortListView::moved, this,
            [this](int from, int to) { m_state->onSortChanged(from, to); });
    connect(m_state, &AssetSortPageState::changed, this, &AssetSortPage::rebuild);
    connect(m_state, &AssetSortPageState::saved, this, [this] { PageNavigator::maybePop(this); });
}

AssetSortPage::~AssetSortPage() = default;

void AssetSortPage::initState()
{
    QPointer<AssetSortPage> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && !self->m_state->assets())
            self->m_state->loadFromDB();
    });
}

QAbstractScrollArea* AssetSortPage::primaryScrollArea() const
{
    return m_list;
}

void AssetSortPage::rebuild()
{
    const bool loaded = m_state->assets().has_value();
    m_hint->setVisible(loaded);
    if (loaded) {
        const int scroll = m_list->verticalScrollBar()->value();
        m_list->setAssets(*m_state->assets());
        m_list->verticalScrollBar()->setValue(scroll);
    }
    m_bottomBar->setVisible(m_state->isChanged());
    m_save->setLoading(m_state->isSaving());
}

void AssetSortPage::save()
{
    if (m_state->isSaving())
        return;
    startTask(m_state->saveOrders());
}

} // namespace zv
