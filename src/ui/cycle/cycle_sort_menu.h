#pragma once

#include "model/filter/sort_filter.h"

#include <QList>
#include <QString>
#include <functional>

class QMenu;
class QWidget;

namespace zv {

/// The sort menu of the recurring-bill and installment lists: a header that
/// cannot be chosen ("Sort Order" over how to flip the direction), then one
/// entry per sort type in the caller's order. The entry of the type in use
/// shows an arrow for its direction in the secondary colour.
class CycleSortMenu final
{
public:
    struct Entry
    {
        int sortType = 0;
        QString text;
    };

    CycleSortMenu() = delete;

    /// The filter after choosing `sortType`: the type in use flips its
    /// direction, another type keeps the current one.
    static SortFilter next(const SortFilter& current, int sortType);
    /// The menu (owned by `parent`); choosing an entry calls `onChoose`
    /// with its sort type. Each entry's action has the object name
    /// "sort_<type>" and its text with the arrow as its text.
    static QMenu* build(QWidget* parent, const QList<Entry>& entries, const SortFilter& current,
                        std::function<void(int)> onChoose);
    /// The text an entry shows: with an arrow when it is the type in use.
    static QString entryText(const Entry& entry, const SortFilter& current);
};

} // namespace zv
