#pragma once

#include "ui/home/leftside/base_left_side.h"

namespace zv {

/// The rail of the tablet and desktop layouts: a scrolling column on the
/// card colour with the user header and the items Home, Assets (while the
/// asset switch is on), Budgets, Reimb. (signed in, switch on), Search (with
/// the search flag, the tablet layout), Cards and Recurring (signed in) and
/// Settings. The selected item is the shared navigation key; a tap selects
/// the item's key.
class PcLeftSide final : public BaseLeftSide
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PcLeftSide)

public:
    static constexpr int kWidth = 160;

    PcLeftSide(Key key, bool showSearch, QWidget* parent = nullptr);

    bool showsSearch() const { return m_showSearch; }

protected:
    void build(QWidget* content) override;

private:
    void updateSelection(const QString& key);

    bool m_showSearch;
};

} // namespace zv
