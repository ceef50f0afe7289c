#pragma once

#include "model/book.h"
#include "model/category.h"
#include "ui/category/manage_presenter.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>

namespace zv {

/// What one tab of the category management page holds: the book's
/// top-level categories of one kind (each with its sub-categories), whether
/// the table was read yet, and which cards are expanded. The list comes
/// from the local table; the server is asked when forced, for a shared book
/// (two or more members), or when the kind's stamp is a day old. A server
/// list that is empty for the kind, or a failed call, leaves the shown list.
class CateManageSingleState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CateManageSingleState)

public:
    CateManageSingleState(int kind, Book book, QObject* parent = nullptr);

    int kind() const { return m_kind; }
    const Book& book() const { return m_book; }
    qint64 bookId() const { return m_book.bookid; }
    const ManagePresenter& presenter() const { return m_presenter; }

    const QList<Category>& cateList() const { return m_cateList; }
    bool isLoaded() const { return m_loaded; }
    bool isRefreshing() const { return m_running > 0; }

    /// Whether the card of the top-level category shows its sub-categories.
    bool isExpanded(qint64 id) const { return m_expanded.contains(id); }
    /// Opens a closed card, closes an open one. The set outlives reloads.
    void toggleExpanded(qint64 id);

    /// Reads the list from the table; with `force` the server is then asked
    /// as `onRefresh` decides (forced when the table holds nothing).
    void loadData(bool force);
    /// Asks the server unless the stamp is fresh (see the class comment).
    QCoro::Task<void> onRefresh(bool force);

Q_SIGNALS:
    /// The list, the loaded flag or the expanded set changed.
    void changed();
    /// True when a server refresh starts, false when the last one ends.
    void refreshingChanged(bool refreshing);

private:
    int m_kind;
    Book m_book;
    ManagePresenter m_presenter;
    QList<Category> m_cateList;
    bool m_loaded = false;
    QSet<qint64> m_expanded;
    /// Counts refreshes, so that only the newest one's reply is shown.
    quint64 m_sequence = 0;
    int m_running = 0;
};

} // namespace zv
