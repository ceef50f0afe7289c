#pragma once

#include "model/bill.h"

#include <QList>
#include <QString>

namespace zv {

/// What the search presenter reports to its page.
class SearchView
{
public:
    virtual ~SearchView() = default;

    /// The bills found for a keyword by the search with that number.
    virtual void onGetListFromLocal(const QString& keyword, QList<Bill> bills, quint64 searchId) = 0;
    /// The first bills found, shown before the whole list follows.
    virtual void onGetFirstScreen(const QString& keyword, QList<Bill> bills, quint64 searchId) = 0;
    /// Whether an answer to that search would still be shown.
    virtual bool isWanted(const QString& keyword, quint64 searchId) const = 0;
};

} // namespace zv
