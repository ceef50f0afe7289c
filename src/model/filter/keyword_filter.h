#pragma once

#include "model/filter/base_filter.h"

#include <optional>

namespace zv {

/// A search keyword. Key "keyword", value the keyword ("" when none).
class KeywordFilter final : public BaseFilter<QString>
{
public:
    std::optional<QString> keyword;

    explicit KeywordFilter(std::optional<QString> keyword = std::nullopt) : keyword(std::move(keyword)) {}

    QString getKey() const override { return QStringLiteral("keyword"); }
    QString getValue() const override { return keyword.value_or(QString()); }
};

} // namespace zv
