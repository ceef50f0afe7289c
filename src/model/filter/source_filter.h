#pragma once

#include "model/filter/base_filter.h"

namespace zv {

/// Where the bills of a list come from. Key "source"; the filter is never
/// sent as a value.
class SourceFilter final : public BaseFilter<int>
{
public:
    static constexpr int kAll = -1;
    static constexpr int kByHand = 0;
    static constexpr int kImport = 1;
    static constexpr int kRepeat = 120;
    static constexpr int kInstallment = 121;

    int source = kAll;

    explicit SourceFilter(int source = kAll) : source(source) {}

    /// The title of a source code in the current language ("All" for -1
    /// and unknown codes).
    static QString getTitle(int code);

    QString getKey() const override { return QStringLiteral("source"); }
    int getValue() const override { return source; }
};

} // namespace zv
