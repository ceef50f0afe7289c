#pragma once

#include <Qt>

class QAbstractScrollArea;
class QScrollArea;
class QWidget;

namespace zv {

/// The application's scroll bar rule: desktop systems show a scroll bar
/// along a scrollable's direction (as needed, never across it); phone
/// systems show none. A horizontal strip's content is lifted 2 pixels off
/// the bottom, so the bar does not sit on it.
class ScrollBehaviorAdaptive final
{
public:
    ScrollBehaviorAdaptive() = delete;

    enum class Platform
    {
        Desktop,
        Phone,
    };

    /// The system this build runs on.
    static Platform currentPlatform();

    static constexpr int kHorizontalBottomInset = 2;

    /// Sets the scroll bars of `area`, which scrolls along `orientation`.
    static void apply(QAbstractScrollArea* area, Qt::Orientation orientation,
                      Platform platform = currentPlatform());
    /// A scroll area around `content` that scrolls along `orientation`, with
    /// the rule applied; it takes `content`.
    static QScrollArea* wrap(QWidget* content, Qt::Orientation orientation, QWidget* parent = nullptr,
                             Platform platform = currentPlatform());
};

} // namespace zv
