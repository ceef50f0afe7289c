#pragma once

#include "model/filter/base_filter.h"

#include <optional>

namespace zv {

/// The order of a list: a sort code whose meaning belongs to the list, and
/// the direction. Key "sort", value "<code>,<1 ascending|0 descending>";
/// the recurring-bill and installment lists send it to the server and keep
/// it in the settings store.
class SortFilter final : public BaseFilter<QString>
{
public:
    int sortType = 0;
    bool asc = false;

    SortFilter(int sortType, bool asc) : sortType(sortType), asc(asc) {}

    /// Reads the form written by getValue: ascending only when the part
    /// after the "," is the integer 1. Nothing when the sort code is not an
    /// integer, so a damaged saved value falls back to the caller's default.
    static std::optional<SortFilter> parse(const QString& text);

    QString getKey() const override;
    QString getValue() const override;
};

} // namespace zv
