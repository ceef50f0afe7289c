/*
 * Shows the categories a bill can take as a grid built row by row. ChooseCategoryState holds the
 * list, the selection and the opened node; taps go to it, and its rebuild signal, like the
 * editor's chooseCategoryChanged, comes back to scheduleRebuild(). A change of size goes through
 * updateLayout() and rebuilds at once, but only when the grid or the small phone setting differs.
 * A long press opens a menu of actions for the category.
 */
#include "ui/bill/category/choose_category_page.h"

#include "core/responsive.h"
#include "i18n/s.h"
#include "net/book_manager.h"
#include "ui/bill/category/choose_category_row_widget.h"
#include "ui/bill/submit/bill_editor_state.h"
#include "ui/category/category_manage_page.h"
#include "ui/kit/base_page.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/simple_choice_dialog.h"
#include "ui/namedpages/named_pages.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

ChooseCategoryPage::ChooseCategoryPage(BillEditorState& entry, int kind, qint64 initialCategoryId,
                                       ChooseCategoryState::OnSelect onSelect, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("category_page_area"));
    m_state = new ChooseCategoryState(entry, kind, initialCategoryId, std::move(onSelect), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    m_rows = new LazyWidgetList(this);
    m_rows->setObjectName(QStringLiteral("category_rows"));
    m_rows->setEstimatedRowHeight(ChooseCategoryRowWidget::cellHeight(400, 5, 1.0));
    column->addWidget(m_rows);
    connect(m_state, &ChooseCategoryState::rebuild, this, &ChooseCategoryPage::scheduleRebuild);
    connect(&entry, &BillEditorState::chooseCategoryChanged, this, &ChooseCategoryPage::scheduleRebuild);
    // The number of columns must be known before rebuildNow() counts rows. The result can be
    // ignored because a rebuild follows anyway.
    updateLayout();
    m_state->start();
    // If start() has already scheduled a rebuild, this one clears the flag and the queued flush
    // does nothing.
    rebuildNow();
}

ChooseCategoryRowWidget* ChooseCategoryPage::rowWidget(int row) const
{
    return qobject_cast<ChooseCategoryRowWidget*>(m_rows->rowWidget(row));
}

void ChooseCategoryPage::scheduleRebuild()
{
    // Taps rebuild the grid from inside a cell's own press handling, and
    // several changes often come together: the rows are built again once,
    // from the event loop.
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    // With the page as context object, the timer is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] { flushRebuild(); });
}

void ChooseCategoryPage::flushRebuild()
{
    // A resize or show may have rebuilt the rows since the timer was set; the flag is then clear
    // and the work is not repeated.
    if (m_rebuildPending)
        rebuildNow();
}

void ChooseCategoryPage::rebuildNow()
{
    // Cleared before the state is read, so a change signalled during the rebuild schedules another
    // one.
    m_rebuildPending = false;
    // While the state has no list, the grid is built from an empty one.
    const QList<Category> categories = m_state->list().value_or(QList<Category>());
    ChooseCategoryRowWidget::Params base;
    base.columns = m_layout.columns;
    base.aspectRatio = m_layout.aspectRatio;
    base.categories = categories;
    base.selected = m_state->selected();
    base.node = m_state->openedNode();
    base.smallPhone = m_smallPhone;
    // The callbacks are copied into the row widgets, so they hold a guarded pointer and do nothing
    // once the page is gone.
    QPointer<ChooseCategoryPage> self(this);
    base.onParentTap = [self](const Category& category, int row, int column) {
        if (self)
            self->m_state->onClickParent(category, row, column);
    };
    base.onSubTap = [self](const Category& sub) {
        if (self)
            self->m_state->onClickSub(sub);
    };
    base.onLongPress = [self](const Category& category) {
        if (self)
            self->showCategoryOption(category);
    };
    const int count = ChooseCategoryState::rowCount(static_cast<int>(categories.size()), m_layout.columns);
    // The factory captures base by value because it can outlive this function; each row gets a
    // copy that differs only in rowIndex.
    m_rows->setRows(count, [base](int row) {
        ChooseCategoryRowWidget::Params params = base;
        params.rowIndex = row;
        return new ChooseCategoryRowWidget(std::move(params));
    });
}

bool ChooseCategoryPage::updateLayout()
{
    // In a column of a wide window the grid is that of a window as wide as the column.
    const QSizeF window = ReadableColumn::roomFor(this, width());
    const ChooseCategoryState::GridLayout layout = ChooseCategoryState::layoutFor(window);
    const bool smallPhone = Responsive::isSmallPhone(window);
    // Compared before the members are overwritten. A resize that leaves columns, aspect ratio and
    // phone size alone returns false, and the existing rows stay.
    const bool changed = layout.columns != m_layout.columns || layout.aspectRatio != m_layout.aspectRatio ||
                         smallPhone != m_smallPhone;
    m_layout = layout;
    m_smallPhone = smallPhone;
    return changed;
}

void ChooseCategoryPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (updateLayout())
        rebuildNow();
}

void ChooseCategoryPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The room is measured again on show, as the page may have been placed in another window or
    // column since it was built.
    if (updateLayout())
        rebuildNow();
}

void ChooseCategoryPage::showCategoryOption(const Category& category)
{
    QPointer<ChooseCategoryPage> self(this);
    QList<SimpleChoice> choices;
    choices.append(
        {S::category_option_manage(), [self] {
             // The manage page works on the current book, not the
             // one chosen in the editor.
             if (self)
                 gotoPage(self, BasePage::create<CategoryManagePage>(BookManager::instance().currentBook(),
                                                                     CategoryManagePage::kSpendTab));
         }});
    // The category is captured by value, since the reference passed in may no longer be valid when
    // the choice is made.
    choices.append({S::category_option_stat(), [self, category] {
                        if (self)
                            NamedPages::open(self, PageNames::kSingleStat,
                                             {{QStringLiteral("category"), QVariant::fromValue(category)}});
                    }});
    // A missing level counts as 1 and a missing parentid as -1, so a category with neither is top
    // level. One with level 2, or with a parentid of 7, gets no entry for adding a subcategory.
    const bool topLevel = category.level.value_or(1) == 1 && category.parentid.value_or(-1) == -1;
    if (topLevel) {
        choices.append({S::category_option_add_sub(), [self, category] {
                            if (self)
                                NamedPages::open(self, PageNames::kCategorySubmit,
                                                 {{QStringLiteral("parent"), QVariant::fromValue(category)}});
                        }});
    }
    showSimpleChoiceDialog(this, S::common_option(), std::nullopt, std::move(choices));
}

} // namespace zv
