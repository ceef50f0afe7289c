#pragma once

#include "model/filter/base_filter.h"

namespace zv {

/// Whether the bills of a list have images: -1 all, 1 with images, 0
/// without. Key "images"; the filter is never sent as a value.
class ImageFilter final : public BaseFilter<int>
{
public:
    static constexpr int kAll = -1;
    static constexpr int kWithImages = 1;
    static constexpr int kWithoutImages = 0;

    int image = kAll;

    explicit ImageFilter(int image = kAll) : image(image) {}

    /// The title of a code in the current language ("All" for -1 and
    /// unknown codes).
    static QString getTitle(int code);

    QString getKey() const override { return QStringLiteral("images"); }
    int getValue() const override { return image; }
};

} // namespace zv
