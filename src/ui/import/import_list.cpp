/*
 * Shows the import records as a pull-to-refresh list whose rows are built on demand from the
 * page's state object. Loading and removing go through that state, and its change signal brings
 * the page back to `rebuild()`, which sets the row count and the empty hint together. The first
 * load starts when the page is first shown. Work that may outlive the page holds it by a guarded
 * pointer.
 */
#include "ui/import/import_list.h"

#include "i18n/s.h"
#include "net/catcher/start_task.h"
#include "ui/import/import_list_state.h"
#include "ui/import/import_pack_item_widget.h"
#include "ui/kit/display/empty_list_hint_widget.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/loading_dialog.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/zelvik_dialog.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/kit/zv_refresh_indicator.h"

#include <QGridLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kImportListSide = 12;

} // namespace

ImportList::ImportList(Key key, QWidget* parent) : BasePage(key, parent), m_state(new ImportListState(this))
{
    setObjectName(QStringLiteral("ImportList"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ZVAppBar::Params bar;
    bar.title = S::import_record_title();
    bar.tapScrollToTop = true;
    m_appBar = new ZVAppBar(std::move(bar), this);
    column->addWidget(m_appBar);

    auto* body = new QWidget(this);
    auto* stack = new QGridLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    m_list = new LazyWidgetList;
    m_list->setObjectName(QStringLiteral("importPackList"));
    // On a wide window the imports keep to a readable column.
    m_list->setMaxRowWidth(ReadableColumn::kWidth);
    // A refresh may be asked for or still be running when the page is gone, so the callback holds
    // a guarded pointer. It uses the page only before it starts waiting, and touches nothing of it
    // afterwards.
    QPointer<ImportList> self(this);
    m_refresh = new ZVRefreshIndicator(m_list, [self]() -> QCoro::Task<void> {
        if (!self)
            co_return;
        auto task = self->m_state->load();
        co_await std::move(task);
    });
    stack->addWidget(m_refresh, 0, 0);
    EmptyListHintWidget::Options empty;
    empty.title = S::import_pack_empty();
    empty.hint = S::import_pack_empty_msg();
    m_empty = new EmptyListHintWidget(empty, body);
    m_empty->setObjectName(QStringLiteral("importPackEmpty"));
    // The hint lies over the list in the same grid cell, so mouse input has to pass through for
    // the empty list to be pulled.
    m_empty->setAttribute(Qt::WA_TransparentForMouseEvents);
    stack->addWidget(m_empty, 0, 0, Qt::AlignCenter);
    column->addWidget(body, 1);
}

ImportList::~ImportList() = default;

QAbstractScrollArea* ImportList::primaryScrollArea() const
{
    return m_list;
}

void ImportList::initState()
{
    connect(m_state, &ImportListState::changed, this, &ImportList::rebuild);
    // Nothing has been signalled yet, so this first call brings the list and the hint in line with
    // the state's current content.
    rebuild();
}

void ImportList::showEvent(QShowEvent* event)
{
    BasePage::showEvent(event);
    // A widget is shown again whenever it returns from being hidden, and without the flag each
    // return would start another load.
    if (m_loadedOnce)
        return;
    m_loadedOnce = true;
    // After the first frame, as a pull would.
    QTimer::singleShot(0, this, [this] { m_refresh->refresh(); });
}

void ImportList::rebuild()
{
    const int count = int(m_state->packs().size());
    m_empty->setVisible(count == 0);
    m_list->setRows(count, [this](int row) { return buildRow(row); });
}

QWidget* ImportList::buildRow(int row)
{
    // Guards against a row number that no longer fits the state's list, for instance when a pack
    // has gone since the count was set.
    if (row < 0 || row >= m_state->packs().size())
        return nullptr;
    auto* box = new QWidget(m_list->viewport());
    auto* layout = new QVBoxLayout(box);
    // No bottom margin, since the next row brings its own top margin: the gap between two items is
    // 12, not 24.
    layout->setContentsMargins(kImportListSide, kImportListSide, kImportListSide, 0);
    QPointer<ImportList> self(this);
    auto* item = new ImportPackItemWidget(
        m_state->packs().at(row),
        [self](const ImportPack& pack) {
            if (!self)
                return;
            // The progress callback runs once to show the dialog and again to close it, so both
            // calls must share one holder. The guarded pointer inside turns null if the dialog is
            // deleted in between, for example along with the page.
            auto dialog = std::make_shared<QPointer<LoadingDialog>>();
            QPointer<QWidget> context = self.data();
            startTask(self->m_state->remove(pack, [dialog, context](bool on) {
                if (on && context) {
                    *dialog = showLoadingDialog(context, {}, false);
                } else if (!on && *dialog && !(*dialog)->isClosed()) {
                    (*dialog)->close();
                }
            }));
        },
        box);
    item->setObjectName(QStringLiteral("importPack_%1").arg(row));
    layout->addWidget(item);
    return box;
}

} // namespace zv
