#pragma once

#include "model/category.h"
#include "ui/category/manage_presenter.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <optional>

namespace zv {

/// The order of a book's top-level categories of one kind, or of one
/// parent's sub-categories, as the user drags it, and its saving: the server
/// first, the local table only once the server took the order.
class CateSortState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CateSortState)

public:
    CateSortState(qint64 bookId, int kind, std::optional<Category> parent, QObject* parent_ = nullptr);

    qint64 bookId() const { return m_bookId; }
    int kind() const { return m_kind; }
    const std::optional<Category>& parentCategory() const { return m_parent; }

    /// Reads the list from the local table and marks the page loaded.
    void load();
    bool isLoaded() const { return m_loaded; }
    /// None until loaded.
    const std::optional<QList<Category>>& list() const { return m_list; }

    /// Moves the category at `from` so that it lands before the one that was
    /// at `to` (the list's length for the end).
    void onSortChanged(int from, int to);
    bool isChanged() const { return m_changed; }
    bool isSaving() const { return m_saving; }

    /// Sends and stores the order (the whole tree of the book and kind for
    /// the top level, only the sub-categories for a parent); emits `saved`
    /// on success. Ignored while a save runs or before a change.
    QCoro::Task<void> save();

Q_SIGNALS:
    void changed();
    void saved();

private:
    qint64 m_bookId;
    int m_kind;
    std::optional<Category> m_parent;
    ManagePresenter m_presenter;
    std::optional<QList<Category>> m_list;
    bool m_loaded = false;
    bool m_changed = false;
    bool m_saving = false;
};

} // namespace zv
