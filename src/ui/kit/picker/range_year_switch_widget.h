#pragma once

#include <QPair>
#include <QWidget>
#include <functional>

class QLabel;

namespace zv {

class MonthSwitchArrowButton;

/// Steps through windows of consecutive years with a left and a right
/// arrow. A window runs from its first year to first + `span`, kept inside
/// `minYear` and `maxYear` (0 or less: no limit). It opens on the window
/// that ends this year, without reporting it; every arrow step reports the
/// new window (first, last) to `onChanged`.
class RangeYearSwitchWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RangeYearSwitchWidget)

public:
    struct Params
    {
        int span = 4;
        int minYear = 0;
        int maxYear = 0;
    };

    /// A window of years and the limits it keeps to.
    struct Window
    {
        int first = 0;
        int last = 0;

        /// The window at `first`, within the limits.
        static Window clamp(int first, const Params& params);
        bool canGoLeft(const Params& params) const;
        bool canGoRight(const Params& params) const;
        Window left(const Params& params) const;
        Window right(const Params& params) const;
        bool operator==(const Window&) const = default;
    };

    RangeYearSwitchWidget(const Params& params, std::function<void(const QPair<int, int>&)> onChanged,
                          QWidget* parent = nullptr);

    Window window() const { return m_window; }
    /// "first-last" in the locale's year form, or the first year alone.
    QString title() const;
    MonthSwitchArrowButton* leftArrow() const { return m_left; }
    MonthSwitchArrowButton* rightArrow() const { return m_right; }

    void goLeft();
    void goRight();

private:
    void moveTo(const Window& window);
    void refresh();

    Params m_params;
    std::function<void(const QPair<int, int>&)> m_onChanged;
    Window m_window;
    MonthSwitchArrowButton* m_left = nullptr;
    MonthSwitchArrowButton* m_right = nullptr;
    QLabel* m_title = nullptr;
};

} // namespace zv
