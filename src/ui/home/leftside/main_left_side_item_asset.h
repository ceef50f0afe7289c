#pragma once

#include <QWidget>

namespace zv {

class LeftSideItemWidget;

/// The rail's "assets" item, which decides for itself whether it shows: it
/// watches the asset switch and the selected key, takes no space while the
/// switch is off, and a tap selects "assets".
class MainLeftSideItemAsset final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainLeftSideItemAsset)

public:
    explicit MainLeftSideItemAsset(QWidget* parent = nullptr);

    /// The item; null until the switch was first seen on.
    LeftSideItemWidget* item() const { return m_item; }

private:
    void refresh();

    LeftSideItemWidget* m_item = nullptr;
};

} // namespace zv
