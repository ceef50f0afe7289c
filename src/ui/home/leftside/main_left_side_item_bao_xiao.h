#pragma once

#include <QWidget>

namespace zv {

class LeftSideItemWidget;

/// The "baoxiao" item, which decides for itself whether it shows: never
/// while nobody is signed in; otherwise it watches the reimbursement switch
/// and the selected key and shows while the switch is on. In the rail a tap
/// selects "baoxiao"; in the drawer it opens the reimbursement page.
class MainLeftSideItemBaoXiao final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainLeftSideItemBaoXiao)

public:
    explicit MainLeftSideItemBaoXiao(bool drawer, QWidget* parent = nullptr);

    /// The item; null until it was first shown.
    LeftSideItemWidget* item() const { return m_item; }

private:
    void refresh();
    void onTap();

    bool m_drawer;
    bool m_signedIn;
    LeftSideItemWidget* m_item = nullptr;
};

} // namespace zv
