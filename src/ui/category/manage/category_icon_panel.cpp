/*
 * Shows one of three stacked views for the icon catalogue and turns clicks into calls on the
 * shared CategorySubmitState. The panel keeps no catalogue data: a click on a group, an icon or
 * the retry button goes to the state, whose changed signal schedules a rebuild that reads
 * everything back from it. Window size changes take a second path through applyShape(), which
 * adjusts the existing widgets and asks for a rebuild only when the icon size differs. The state
 * is held as a plain pointer and has to outlive the panel; the callbacks handed to the refresh
 * indicator and the cells guard it with a QPointer.
 */
#include "ui/category/manage/category_icon_panel.h"

#include "core/responsive.h"
#include "i18n/s.h"
#include "ui/category/category_icon_loader.h"
#include "ui/category/category_item.h"
#include "ui/category/category_item_for_select.h"
#include "ui/category/manage/category_icon_grid.h"
#include "ui/category/manage/category_submit_state.h"
#include "ui/kit/activity_indicator.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/display/window_size_watcher.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/zv_refresh_indicator.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QCoroSignal>

namespace zv {

namespace {

/// The grid's pull-down: asks for the catalogue and ends with the fetch.
/// A free function, so the coroutine owns its argument rather than a
/// lambda's captures.
QCoro::Task<void> refreshCatalogue(QPointer<CategorySubmitState> state)
{
    if (!state)
        co_return;
    // Taken before the refresh starts, so the test and the wait below need nothing more from the
    // state.
    QPointer<CategoryIconLoader> loader = state->loader();
    state->refreshIcons();
    // Waits only while a fetch is running. If none was started there may be no change of the
    // signal to wait for, and the pull-down would not end.
    if (loader && loader->fetching())
        co_await qCoro(loader.data(), &CategoryIconLoader::fetchingChanged);
}

} // namespace

CategoryIconPanel::Shape CategoryIconPanel::shapeFor(const QSizeF& window)
{
    // The tests run from special to general and the first match wins, so a small phone gets its
    // three columns whatever its orientation. The values follow the order of Shape's fields: 3
    // columns, cells 1.3 times as wide as high, icons of 34, and a row split 1 to 4 between groups
    // and grid.
    if (Responsive::isSmallPhone(window))
        return {3, 1.3, 34, 1, 4};
    // The group list gets 1 part of 17 here, against 1 of 5 in the other shapes.
    if (Responsive::isLandscape(window) && !Responsive::isMobile(window))
        return {6, 2.0, 42, 1, 16};
    if (Responsive::isTablet(window) && !Responsive::isLandscape(window))
        return {4, 1.5, 42, 1, 4};
    return {4, 0.85, 34, 1, 4};
}

CategoryIconPanel::CategoryIconPanel(CategorySubmitState* state, QWidget* parent)
    : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("categoryIconPanel"));
    const ThemeData& theme = ThemeHelper::currentTheme();
    m_stack = new QStackedLayout(this);

    m_loading = new QWidget(this);
    auto* loadingBox = new QVBoxLayout(m_loading);
    loadingBox->addStretch(1);
    loadingBox->addWidget(new ActivityIndicator(24, QColor(), m_loading), 0, Qt::AlignCenter);
    loadingBox->addStretch(2);
    m_stack->addWidget(m_loading);

    m_failed = new QWidget(this);
    auto* failedBox = new QVBoxLayout(m_failed);
    failedBox->addStretch(1);
    auto* failedText = new PlainLabel(S::common_load_error(), m_failed);
    failedText->setObjectName(QStringLiteral("iconLoadError"));
    failedText->setAlignment(Qt::AlignCenter);
    failedBox->addWidget(failedText);
    m_retry = new QPushButton(S::category_icon_retry(), m_failed);
    m_retry->setObjectName(QStringLiteral("iconRetry"));
    m_retry->setFlat(true);
    failedBox->addWidget(m_retry, 0, Qt::AlignCenter);
    failedBox->addStretch(2);
    m_stack->addWidget(m_failed);
    connect(m_retry, &QPushButton::clicked, this, [this] { m_state->refreshIcons(); });

    m_loaded = new QWidget(this);
    m_loaded->setAutoFillBackground(true);
    QPalette palette = m_loaded->palette();
    palette.setColor(QPalette::Window, theme.cardColor);
    m_loaded->setPalette(palette);
    auto* row = new QHBoxLayout(m_loaded);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_groups = new QListWidget(m_loaded);
    m_groups->setObjectName(QStringLiteral("iconGroups"));
    m_groups->setFrameShape(QFrame::NoFrame);
    m_groups->setSelectionMode(QAbstractItemView::NoSelection);
    m_groups->setFocusPolicy(Qt::NoFocus);
    m_groups->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No eliding together with word wrap lets a long group name break over lines instead of ending
    // in dots.
    m_groups->setTextElideMode(Qt::ElideNone);
    m_groups->setWordWrap(true);
    m_groups->viewport()->setAutoFillBackground(false);
    m_groups->setStyleSheet(QStringLiteral("QListWidget { background: transparent; }"));
    connect(m_groups, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { m_state->showGroup(m_groups->row(item)); });
    row->addWidget(m_groups, 1);
    auto* divider = new QWidget(m_loaded);
    divider->setFixedWidth(1);
    divider->setAutoFillBackground(true);
    QPalette dividerPalette = divider->palette();
    dividerPalette.setColor(QPalette::Window, theme.dividerColor);
    divider->setPalette(dividerPalette);
    row->addWidget(divider);
    m_scroll = new QScrollArea();
    m_scroll->setObjectName(QStringLiteral("iconScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* gridHolder = new QWidget();
    gridHolder->setAutoFillBackground(true);
    gridHolder->setPalette(palette);
    auto* gridBox = new QVBoxLayout(gridHolder);
    gridBox->setContentsMargins(0, 0, 0, 0);
    m_grid = new CategoryIconGrid(gridHolder);
    m_grid->setObjectName(QStringLiteral("iconGrid"));
    gridBox->addWidget(m_grid);
    gridBox->addStretch(1);
    m_scroll->setWidget(gridHolder);
    // The group names' colours are the items' own, which no palette reaches.
    new ThemeChangeWatcher(m_groups, [this] { paintGroups(); });
    QPointer<CategorySubmitState> guarded(m_state);
    m_refresh = new ZVRefreshIndicator(m_scroll, [guarded] { return refreshCatalogue(guarded); });
    row->addWidget(m_refresh, 4);
    m_stack->addWidget(m_loaded);

    new WindowSizeWatcher(this, [this] { applyShape(); });
    connect(m_state, &CategorySubmitState::changed, this, &CategoryIconPanel::scheduleRebuild);
    // The shape comes first because rebuild() passes m_shape.iconSize to the cells it makes.
    applyShape();
    rebuild();
}

void CategoryIconPanel::applyShape()
{
    // The page keeps a readable column on a wide window: the grid takes the
    // shape of that column's room, not of the whole window.
    const Shape shape =
        shapeFor(window() ? ReadableColumn::roomFor(this, ReadableColumn::kWidth) : QSizeF(400, 860));
    // Compared before m_shape is overwritten. The icon size is fixed when a cell is built, so only
    // its change needs new cells; columns and ratio reach the present ones through setShape().
    const bool iconChanged = shape.iconSize != m_shape.iconSize;
    m_shape = shape;
    if (auto* row = qobject_cast<QHBoxLayout*>(m_loaded->layout())) {
        // Indexes 0 and 2 are the group list and the grid's refresh indicator; the divider sits at
        // 1 and keeps its fixed width. Adding a widget to the row in front of them would shift
        // these numbers.
        row->setStretch(0, m_shape.leftShare);
        row->setStretch(2, m_shape.rightShare);
    }
    m_grid->setShape(m_shape.columns, m_shape.ratio);
    if (iconChanged)
        scheduleRebuild();
}

void CategoryIconPanel::scheduleRebuild()
{
    // A tap on a cell changes the state from inside that cell's event: its
    // replacement waits for the event loop.
    if (m_rebuildPending)
        return;
    // Several changes in one turn of the event loop end in a single rebuild. The flag is cleared
    // before rebuild() runs, so a change made during it can schedule the next one. With the panel
    // as the timer's context, a pending call is dropped if the panel is destroyed first.
    m_rebuildPending = true;
    QTimer::singleShot(0, this, [this] {
        m_rebuildPending = false;
        rebuild();
    });
}

void CategoryIconPanel::paintGroups()
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    const int shown = m_state->shownGroup();
    QColor shownBg = theme.scheme.secondary;
    shownBg.setAlphaF(0.15);
    for (int i = 0; i < m_groups->count(); ++i) {
        QListWidgetItem* item = m_groups->item(i);
        if (i == shown) {
            item->setForeground(theme.scheme.secondary);
            item->setBackground(shownBg);
        } else {
            // Sets no background here: rebuild() calls this on freshly made items, which have
            // none.
            item->setForeground(theme.titleMedium.color);
        }
    }
}

void CategoryIconPanel::rebuild()
{
    switch (m_state->iconStatus()) {
    // While loading or after a failure the method returns early, and the hidden list and grid keep
    // their former content until the next loaded state.
    case CategorySubmitState::IconStatus::Loading:
        m_stack->setCurrentWidget(m_loading);
        return;
    case CategorySubmitState::IconStatus::Failed:
        m_stack->setCurrentWidget(m_failed);
        return;
    case CategorySubmitState::IconStatus::Loaded:
        break;
    }
    m_stack->setCurrentWidget(m_loaded);
    const QList<CategoryIconGroup>& groups = m_state->groups();
    const int shown = m_state->shownGroup();
    // clear() deletes the old items, and each new one joins the list through its constructor's
    // parent argument, so row numbers match the group indexes that showGroup() and paintGroups()
    // use.
    m_groups->clear();
    for (int i = 0; i < groups.size(); ++i) {
        auto* item = new QListWidgetItem(groups.at(i).header.groupname.value_or(QString()), m_groups);
        item->setSizeHint(QSize(0, 48));
        item->setTextAlignment(Qt::AlignCenter);
        if (i == shown) {
            QFont bold = m_groups->font();
            bold.setBold(true);
            item->setFont(bold);
        }
    }
    paintGroups();
    QList<QWidget*> cells;
    // An index outside the list leaves `cells` empty, and the setCells() call at the end then
    // empties the grid.
    if (shown >= 0 && shown < groups.size()) {
        const QList<CategoryIcon>& icons = groups.at(shown).icons;
        const bool multiple = m_state->isMultiple();
        QPointer<CategorySubmitState> state(m_state);
        for (int i = 0; i < icons.size(); ++i) {
            // A copy, since the tap callback outlives this loop and must not refer into the
            // state's list, which may have been replaced by then.
            const CategoryIcon icon = icons.at(i);
            CategoryItemBaseOptions options;
            options.iconSize = m_shape.iconSize;
            auto* cell = buildCategoryItemBase(
                icon.name.value_or(QString()), icon.icon.value_or(QString()),
                multiple && m_state->isChosen(icon), std::nullopt,
                [state, icon, i] {
                    if (state)
                        state->tapIcon(icon, i);
                },
                options);
            cell->setObjectName(QStringLiteral("icon_%1").arg(i));
            cells << cell;
        }
    }
    m_grid->setCells(cells);
}

} // namespace zv
