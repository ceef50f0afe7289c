#pragma once

#include <QString>

#include <memory>

namespace zv {

class BillSearchRows;

/// What the search presenter reports to its page.
class SearchView
{
public:
    virtual ~SearchView() = default;

    /// The whole result of the search with that number for a keyword.
    virtual void onGetListFromLocal(const QString& keyword, std::shared_ptr<const BillSearchRows> results,
                                    quint64 searchId) = 0;
    /// The months read so far, shown while the rest are read.
    virtual void onGetFirstScreen(const QString& keyword, std::shared_ptr<const BillSearchRows> results,
                                  quint64 searchId) = 0;
    /// Totals of months shown without them came in (the results given before
    /// hold them now).
    virtual void onTotalsRead(const QString& keyword, quint64 searchId) = 0;
    /// Whether an answer to that search would still be shown.
    virtual bool isWanted(const QString& keyword, quint64 searchId) const = 0;
};

} // namespace zv
