#pragma once

#include <QWidget>

namespace zv {

class BookMemberForChoose;
class MemberGridWidget;
class StatFilterPanelState;

/// The member section of the statistics filter panel: the members of the
/// working ledgers (read again on every change of them), five to a row,
/// each ticked when chosen. A tap toggles the member; in the side panel the
/// page takes the members at once. Takes no space while signed out.
class BookMemberFilterList final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookMemberFilterList)

public:
    static constexpr int kColumns = 5;
    static constexpr double kRatio = 0.5;

    explicit BookMemberFilterList(StatFilterPanelState& state, QWidget* parent = nullptr);

    MemberGridWidget* grid() const { return m_grid; }
    QList<BookMemberForChoose*> cells() const;

private:
    void rebuild();

    StatFilterPanelState& m_state;
    MemberGridWidget* m_grid = nullptr;
};

} // namespace zv
