#pragma once

#include <QWidget>
#include <algorithm>

namespace zv {

/// The empty space that ends a sheet: the larger of the system's bottom
/// inset and 24. Desktop windows have no bottom inset, so it is 24 high.
class SafeAreaEmpty final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SafeAreaEmpty)

public:
    static constexpr int kMinBottomGap = 24;

    explicit SafeAreaEmpty(int systemBottomInset = 0, QWidget* parent = nullptr);

    static int bottomGap(int systemBottomInset) { return std::max(systemBottomInset, kMinBottomGap); }
};

} // namespace zv
