#pragma once

#include <QList>
#include <QString>
#include <utility>

namespace zv {

namespace detail {

/// Compact JSON text of one object whose members are the (key, value) pairs
/// in order, every value a JSON string. A later pair with a key already seen
/// replaces the earlier value and keeps the first one's position.
QString filterParamsText(const QList<std::pair<QString, QString>>& entries);

} // namespace detail

/// A mutable query condition of a bill list, a statistic or a server query.
/// Every filter answers a key and a value, so that a list of filters can go
/// to the server as one JSON parameter ("flts").
///
/// `T` is the type of the value: a text for most filters.
template <typename T> class BaseFilter
{
public:
    using ValueType = T;

    virtual ~BaseFilter() = default;

    /// The filter's name in the server parameter.
    virtual QString getKey() const = 0;
    /// The filter's value.
    virtual T getValue() const = 0;

    /// The "flts" parameter of a list of text-valued filters: a JSON object
    /// text mapping each filter's key to its value. Null entries are skipped;
    /// a later filter with the same key replaces the earlier value.
    static QString buildFilterParams(const QList<const BaseFilter<QString>*>& filters)
    {
        QList<std::pair<QString, QString>> entries;
        for (const BaseFilter<QString>* f : filters) {
            if (f)
                entries.append({f->getKey(), f->getValue()});
        }
        return detail::filterParamsText(entries);
    }

protected:
    BaseFilter() = default;
    BaseFilter(const BaseFilter&) = default;
    BaseFilter(BaseFilter&&) = default;
    BaseFilter& operator=(const BaseFilter&) = default;
    BaseFilter& operator=(BaseFilter&&) = default;
};

} // namespace zv
