/*
 * Shows a book's categories as a grid of checkable buttons, while the choice itself lives in the
 * shared BillEditorState. reload() runs at construction and on a book change: it reads the list
 * from the database, picks a default choice if needed and redraws. A change of the choice or of
 * the column count redraws from the list already held, without a new read. choose() only writes to
 * the entry; the redraw hangs on chooseCategoryChanged.
 */
#include "ui/bill/submit/choose_category_page.h"

#include "db/category_dao.h"
#include "net/account_manager.h"
#include "net/api/category_api.h"
#include "ui/bill/submit/bill_editor_state.h"

#include <QDebug>
#include <QGridLayout>
#include <QResizeEvent>
#include <QToolButton>

namespace zv {

// Kind 5 is folded into 0 here, so the database read and the entry's choice both use 0 for it.
ChooseCategoryPage::ChooseCategoryPage(BillEditorState& entry, int kind, QWidget* parent)
    : QWidget(parent), m_entry(entry), m_kind(kind == 5 ? 0 : kind)
{
    setObjectName(QStringLiteral("category_page_area"));
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(8, 8, 8, 8);
    m_grid->setSpacing(4);
    connect(&m_entry, &BillEditorState::selectBookChanged, this, &ChooseCategoryPage::reload);
    connect(&m_entry, &BillEditorState::chooseCategoryChanged, this, [this] { rebuildGrid(); });
    reload();
}

int ChooseCategoryPage::columnsFor(int windowWidth)
{
    if (windowWidth >= 1100)
        return 8;
    if (windowWidth >= 600)
        return 6;
    return 5;
}

void ChooseCategoryPage::reload()
{
    const qint64 bookId = m_entry.selectBook().bookid;
    const QString owner = CategoryAPI::localOwnerId(AccountManager::instance().userId());
    const DbResult<QList<Category>> read = CategoryDao().getListByType(owner, bookId, m_kind);
    if (!read)
        qWarning() << "category chooser: list not read:" << read.error();
    // A failed read counts as an empty list: the grid is empty and no default is set.
    m_categories = read ? read.value() : QList<Category>();
    // A choice already held for this book and kind is kept, even when the list lacks it.
    // m_categories must be filled before this, as a redraw on chooseCategoryChanged reads it.
    if (!m_entry.chooseCategory(bookId, m_kind) && !m_categories.isEmpty())
        m_entry.setChooseCategory(bookId, m_kind, m_categories.first());
    rebuildGrid();
}

void ChooseCategoryPage::choose(int index)
{
    if (index < 0 || index >= m_categories.size())
        return;
    m_entry.setChooseCategory(m_entry.selectBook().bookid, m_kind, m_categories.at(index));
}

void ChooseCategoryPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int columns = columnsFor(window() ? window()->width() : event->size().width());
    if (columns != m_columns) {
        m_columns = columns;
        rebuildGrid();
    }
}

void ChooseCategoryPage::rebuildGrid()
{
    while (QLayoutItem* item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const std::optional<Category> chosen = m_entry.chooseCategory(m_entry.selectBook().bookid, m_kind);
    for (int i = 0; i < m_categories.size(); ++i) {
        const Category& category = m_categories.at(i);
        auto* cell = new QToolButton(this);
        // Category names come from the server or the user: shown as plain text.
        cell->setText(category.name.value_or(QString()));
        cell->setToolButtonStyle(Qt::ToolButtonTextOnly);
        cell->setCheckable(true);
        // Matched by id; with a choice that is not in the list, no cell is checked.
        cell->setChecked(chosen && chosen->id == category.id);
        cell->setAutoRaise(true);
        cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(cell, &QToolButton::clicked, this, [this, i] { choose(i); });
        // With 5 columns, index 7 lands in row 1, column 2.
        m_grid->addWidget(cell, i / m_columns, i % m_columns);
    }
    m_grid->setRowStretch(m_grid->rowCount(), 1);
}

} // namespace zv
