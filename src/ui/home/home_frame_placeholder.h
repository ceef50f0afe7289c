#pragma once

#include <QWidget>

namespace zv {

class DrawerOverlay;
class ZVAppBar;

/// A home frame until the frames are made: an app bar titled "Home" over an
/// empty body. The phone frame carries the drawer: a menu control in front
/// of the title opens it.
class HomeFramePlaceholder final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeFramePlaceholder)

public:
    enum class Frame
    {
        Phone,
        Tablet,
        Desktop,
    };

    explicit HomeFramePlaceholder(Frame frame, QWidget* parent = nullptr);

    Frame frame() const { return m_frame; }
    ZVAppBar* appBar() const { return m_bar; }
    /// The drawer of the phone frame, else null.
    DrawerOverlay* drawerOverlay() const { return m_drawer; }
    void openDrawer();

private:
    Frame m_frame;
    ZVAppBar* m_bar = nullptr;
    DrawerOverlay* m_drawer = nullptr;
};

} // namespace zv
