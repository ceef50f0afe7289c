#pragma once

#include "model/book.h"
#include "model/filter/date_filter.h"
#include "model/filter/image_filter.h"
#include "model/filter/money_filter.h"
#include "model/filter/source_filter.h"
#include "model/filter/types_filter.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

namespace zv {

/// One bill search: the keyword, the filters and the order, with the number
/// that tells its answer from those of earlier searches.
struct SearchQuery
{
    QString keyword;
    DateFilter date;
    std::optional<MoneyFilter> money;
    TypesFilter types;
    QList<Book> books;
    std::optional<SourceFilter> source;
    std::optional<ImageFilter> image;
    bool withoutAsset = false;
    bool includeSubCategories = true;
    bool newestFirst = true;
    quint64 searchId = 0;
};

/// Runs bill searches for a `SearchView`.
class SearchPresenter
{
public:
    virtual ~SearchPresenter() = default;

    /// Searches the local bills and reports them to the view, when it still has one.
    virtual QCoro::Task<void> searchFromLocal(SearchQuery query) = 0;
};

} // namespace zv
