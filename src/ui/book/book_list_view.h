#pragma once

#include "model/book.h"

#include <QList>

namespace zv {

/// What `BookListPresenterImpl` reports its lists to: the book list page
/// and the statistics book filter.
class BookListView
{
public:
    virtual ~BookListView() = default;
    /// A list to show; `isFinal` when no server load follows it (a refresh
    /// always ends with one final report, failed or not).
    virtual void onGetList(const QList<Book>& books, bool isFinal) = 0;
};

} // namespace zv
