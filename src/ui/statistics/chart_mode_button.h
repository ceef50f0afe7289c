#pragma once

#include <QAbstractButton>

namespace zv {

/// The bars-or-lines button of a time chart card: a 16 px icon (a bar chart
/// for bars, stacked lines for lines) in the hint colour inside an outlined
/// square, tappable over a 12 px margin around it. It takes focus; Space
/// presses it. The owner flips the mode on a click and calls `setMode`.
class ChartModeButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChartModeButton)

public:
    static constexpr int kIcon = 16;
    static constexpr int kPadding = 3;
    static constexpr int kTapMargin = 12;

    explicit ChartModeButton(int mode, QWidget* parent = nullptr);

    int mode() const { return m_mode; }
    void setMode(int mode);
    /// The icon shown for a mode.
    static QString iconPath(int mode);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_mode;
};

} // namespace zv
