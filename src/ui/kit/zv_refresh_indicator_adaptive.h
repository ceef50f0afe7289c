#pragma once

class QWidget;

namespace zv {

/// The refresh wrapper of views that refresh by themselves on the desktop:
/// it adds nothing to its child.
class ZVRefreshIndicatorAdaptive final
{
public:
    ZVRefreshIndicatorAdaptive() = delete;

    static QWidget* wrap(QWidget* child) { return child; }
};

} // namespace zv
