#pragma once

#include "ui/home/home_frame_placeholder.h"

#include <QWidget>

namespace zv {

/// The "bills" pane of the rail layouts: the desktop frame from a window
/// width of 1100 and on landscape tablet windows (wider than high), else
/// (a square window too) the tablet frame. It follows the window's size.
class MainRightSide final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainRightSide)

public:
    explicit MainRightSide(QWidget* parent = nullptr);

    /// The frame for a window size.
    static HomeFramePlaceholder::Frame frameFor(const QSize& window);
    /// The frame shown: `HomePageForPC` or `HomePageForTablet`.
    QWidget* frame() const { return m_frame; }
    HomeFramePlaceholder::Frame frameKind() const { return m_kind; }

private:
    void choose();

    QWidget* m_frame = nullptr;
    HomeFramePlaceholder::Frame m_kind = HomeFramePlaceholder::Frame::Tablet;
};

} // namespace zv
