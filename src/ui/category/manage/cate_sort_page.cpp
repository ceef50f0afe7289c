#include "ui/category/manage/cate_sort_page.h"

#include "i18n/s.h"
#include "net/catcher/start_task.h"
#include "ui/category/manage/cate_sort_list_view.h"
#include "ui/category/manage/cate_sort_state.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/process_button.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/namedpages/named_pages.h"

#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

void CateSortPage::registerPages()
{
    NamedPages::setBuilder(QStringLiteral("CateSortPage"), [](const QVariantMap& args) {
        std::optional<Category> parent;
        const QVariant p = args.value(QStringLiteral("parent"));
        if (p.metaType() == QMetaType::fromType<Category>())
            parent = p.value<Category>();
        return BasePage::create<CateSortPage>(args.value(QStringLiteral("bookId"), -1).toLongLong(),
                                              args.value(QStringLiteral("kind")).toInt(), parent);
    });
}

CateSortPage::CateSortPage(Key key, qint64 bookId, int kind, std::optional<Category> parent, QWidget* parent_)
    : BasePage(key, parent_)
{
    setObjectName(QStringLiteral("CateSortPage"));
    m_state = new CateSortState(bookId, kind, parent, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZVAppBar::Params params;
    params.title = parent ? QStringLiteral("[") + parent->name.value_or(QString()) + QStringLiteral("] ") +
                                S::category_sort_level_2()
                          : S::category_sort_level_1();
    params.tapScrollToTop = true;
    m_appBar = new ZVAppBar(params, this);
    layout->addWidget(m_appBar);
    m_hint = new PlainLabel(S::category_sort_by_desktop(), this);
    m_hint->setObjectName(QStringLiteral("sortHint"));
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    m_hint->setContentsMargins(12, 6, 12, 6);
    applyTextStyle(m_hint, buildHintTextStyle());
    m_hint->setVisible(false);
    layout->addWidget(m_hint);
    m_list = new CateSortListView(this);
    layout->addWidget(m_list, 1);
    m_bottomBar = new QWidget(this);
    auto* bar = new QVBoxLayout(m_bottomBar);
    bar->setContentsMargins(12, 8, 12, 16);
    m_save = new ProcessButton(
        S::common_save_orders(), [this] { save(); }, m_bottomBar);
    m_save->setObjectName(QStringLiteral("saveOrders"));
    bar->addWidget(m_save);
    m_bottomBar->setVisible(false);
    layout->addWidget(m_bottomBar);
    connect(m_list, &CateSortListView::moved, this,
            [this](int from, int to) { m_state->onSortChanged(from, to); });
    connect(m_state, &CateSortState::changed, this, &CateSortPage::rebuild);
    connect(m_state, &CateSortState::saved, this, [this] { PageNavigator::maybePop(this); });
}

CateSortPage::~CateSortPage() = default;

void CateSortPage::initState()
{
    QPointer<CateSortPage> self(this);
    QTimer::singleShot(kLoadDelayMs, this, [self] {
        if (self && !self->m_state->isLoaded())
            self->m_state->load();
    });
}

QString CateSortPage::title() const
{
    return m_appBar->titleLabel() ? m_appBar->titleLabel()->text() : QString();
}

bool CateSortPage::showsSave() const
{
    return !m_bottomBar->isHidden();
}

QAbstractScrollArea* CateSortPage::primaryScrollArea() const
{
    return m_list;
}

void CateSortPage::rebuild()
{
    const bool loaded = m_state->isLoaded();
    m_hint->setVisible(loaded);
    if (loaded && m_state->list()) {
        const int scroll = m_list->verticalScrollBar()->value();
        m_list->setCategories(*m_state->list());
        m_list->verticalScrollBar()->setValue(scroll);
    }
    m_bottomBar->setVisible(m_state->isChanged());
    m_save->setLoading(m_state->isSaving());
}

void CateSortPage::save()
{
    if (m_state->isSaving())
        return;
    startTask(m_state->save());
}

} // namespace zv
