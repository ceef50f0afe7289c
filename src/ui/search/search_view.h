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
};

} // namespace zv
