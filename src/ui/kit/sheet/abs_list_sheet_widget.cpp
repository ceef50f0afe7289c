/*
 * Builds the view of a list sheet and decides which overlay shows above its list. initState
 * creates the header, list, placeholder and spinner; the null checks in the other methods cover
 * calls made before it. The first show event queues the initial load. Progress then comes in
 * through setLoading and rebuild, which both end in updateOverlays, where visibility is derived
 * from the loading flag, the item count and overlaysAllowed.
 */
#include "ui/kit/sheet/abs_list_sheet_widget.h"

#include "i18n/s.h"
#include "ui/kit/activity_indicator.h"
#include "ui/kit/display/empty_list_hint_widget.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/sheet/sheet_title_widget.h"

#include <QGridLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

AbsListSheetWidget::AbsListSheetWidget(Key key, Params params, bool hasData, QWidget* parent)
    : BasePage(key, parent), m_params(std::move(params)), m_hasData(hasData)
{
    setObjectName(QStringLiteral("ListSheet"));
}

QWidget* AbsListSheetWidget::emptyPlaceHolder() const
{
    // Asks isHidden, not isVisible, so the placeholder also counts while the sheet itself is not
    // on screen.
    return m_empty && !m_empty->isHidden() ? m_empty : nullptr;
}

QWidget* AbsListSheetWidget::loadingIndicator() const
{
    return m_loadingBox && !m_loadingBox->isHidden() ? m_loadingBox : nullptr;
}

QWidget* AbsListSheetWidget::buildTitle(const QString& title, const std::optional<QString>& subTitle)
{
    return new SheetTitleWidget(title, subTitle, buildActions(), this);
}

QWidget* AbsListSheetWidget::buildEmptyPlaceHolder()
{
    EmptyListHintWidget::Options options;
    options.hint = m_params.emptyHint.value_or(S::common_no_data());
    return new EmptyListHintWidget(options, this);
}

QWidget* AbsListSheetWidget::buildLoading()
{
    auto* box = new QWidget(this);
    box->setFixedSize(kLoadingBox, kLoadingBox);
    auto* layout = new QGridLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ActivityIndicator(2 * kLoadingRadius, QColor(), box), 0, 0, Qt::AlignCenter);
    return box;
}

void AbsListSheetWidget::initState()
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    if (m_params.title) {
        m_header = buildTitle(*m_params.title, m_params.subTitle);
        m_column->addWidget(m_header);
    }

    auto* stack = new QWidget(this);
    m_listArea = stack;
    auto* grid = new QGridLayout(stack);
    grid->setContentsMargins(0, 0, 0, 0);
    m_list = new LazyWidgetList(stack);
    m_list->setShrinkWrap(m_params.shrinkWrap);
    grid->addWidget(m_list, 0, 0);
    m_empty = buildEmptyPlaceHolder();
    grid->addWidget(m_empty, 0, 0, Qt::AlignCenter);
    m_loadingBox = buildLoading();
    // At the top of the list area, clear of the placeholder's picture.
    grid->addWidget(m_loadingBox, 0, 0, Qt::AlignTop | Qt::AlignHCenter);
    // List, placeholder and spinner share grid cell 0,0, so the stacking order keeps the overlays
    // above the list.
    m_empty->raise();
    m_loadingBox->raise();
    m_column->addWidget(stack, m_params.shrinkWrap ? 0 : 1);
    // Shows items given at construction, for which no load will follow.
    rebuild();
}

void AbsListSheetWidget::showEvent(QShowEvent* event)
{
    BasePage::showEvent(event);
    if (m_firstShown)
        return;
    m_firstShown = true;
    // Queued, so this show event finishes before loading starts; with the sheet as context, the
    // call is dropped if the sheet is destroyed first.
    if (!m_hasData)
        QTimer::singleShot(0, this, [this] { startFirstLoad(); });
}

void AbsListSheetWidget::setLoading(bool on)
{
    m_loading = on;
    updateOverlays();
}

void AbsListSheetWidget::rebuild()
{
    if (!m_list)
        return;
    m_list->setRows(itemCount(), [this](int row) { return buildItemAt(row); });
    updateOverlays();
}

void AbsListSheetWidget::refreshHeader()
{
    if (!m_column || !m_header || !m_params.title)
        return;
    QWidget* next = buildTitle(*m_params.title, m_params.subTitle);
    // replaceWidget returns the old layout item, which is ours to delete; the header widget itself
    // survives that.
    delete m_column->replaceWidget(m_header, next);
    // Later: the old header may be the sender of the tap that led here.
    m_header->hide();
    m_header->deleteLater();
    m_header = next;
}

void AbsListSheetWidget::updateOverlays()
{
    // m_loading starts true, so a sheet without given items begins with the spinner. If the load
    // ends with 0 items, the spinner goes and the placeholder takes over.
    const bool allowed = overlaysAllowed();
    // "No data" while the first load is still running would contradict the spinner.
    const bool loadingShown = allowed && !m_hasData && m_loading;
    if (m_empty)
        m_empty->setVisible(allowed && itemCount() == 0 && !loadingShown);
    if (m_loadingBox)
        m_loadingBox->setVisible(loadingShown);
    // Back to 0 once the spinner goes, so a wrapped list can be as short as its rows.
    if (m_listArea)
        m_listArea->setMinimumHeight(loadingShown ? kLoadingAreaHeight : 0);
}

} // namespace zv
