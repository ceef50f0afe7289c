#pragma once

#include "model/billlist/bill_list_row.h"

#include <QHash>
#include <QList>
#include <QListView>
#include <QPointer>
#include <functional>

namespace zv {

class AbsBillGroup;
class AssetDetailListModel;
class AssetDetailListDelegate;
class BillGroupInOutWidget;
class BillListModel;

/// The scrolling content of an account's detail page: the header card, the
/// bill list's rows, and a 64-pixel spacer. Bill rows are painted by the
/// shared bill delegate, their texts built the first time they are shown;
/// a group header is a `BillGroupInOutWidget` made only once its row comes
/// into view, so a long history costs nothing until it is scrolled to.
class AssetDetailListView final : public QListView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetDetailListView)

public:
    static constexpr int kFooterHeight = 64;
    static constexpr int kGroupTopMargin = 12;

    using GroupTap = std::function<void(const std::shared_ptr<AbsBillGroup>& group)>;
    using IsCollapsed = std::function<bool(const AbsBillGroup& group)>;
    /// Told the display rows whose texts are about to be built for the
    /// screen, all at once, before any of them is built.
    using PrepareRows = std::function<void(const QList<int>& rows)>;
    /// Whether the rows have more to come, and the rows that come next
    /// (appended after the last).
    struct Fetcher
    {
        std::function<bool()> canFetchMore;
        std::function<QList<BillListRow>()> fetchMore;
    };

    explicit AssetDetailListView(QWidget* parent = nullptr);
    ~AssetDetailListView() override;

    /// Replaces the header (the view takes it; the one it holds is kept as
    /// it is) and the rows. The first row shown keeps its place on the screen.
    void setContent(QWidget* header, QList<BillListRow> rows);
    void setOnGroupTap(GroupTap onTap) { m_onGroupTap = std::move(onTap); }
    void setIsCollapsed(IsCollapsed isCollapsed) { m_isCollapsed = std::move(isCollapsed); }
    void setPrepareRows(PrepareRows prepare) { m_prepareRows = std::move(prepare); }
    /// Where rows past the last come from, read as the view nears the end.
    void setFetcher(Fetcher fetcher);
    BillListModel& billModel() const;

    QWidget* header() const { return m_header; }
    /// Header, rows and spacer.
    int positionCount() const;
    int positionOfRow(int row) const { return row + 1; }
    /// The header widget of a display row; null until made or for a bill row.
    BillGroupInOutWidget* groupWidget(int row) const;
    /// How many group header widgets exist.
    int groupWidgetCount() const;
    /// Makes the header widgets of the group rows now in view and gives the
    /// bill rows there their real heights.
    void ensureGroupWidgets();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class AssetDetailListDelegate;

    void scheduleEnsure();
    /// Makes the headers and builds the bill rows now in view; false when all were.
    bool realizeRowsInView();
    /// The same from a position whose top is at `top` in the viewport,
    /// walking the positions' own heights rather than the view's layout
    /// (which a new set of rows does not have yet).
    bool realizeFrom(int position, int top);
    int positionHeight(int position) const;
    void makeGroupWidget(int row);
    /// Fetches rows while the end of the rows is less than a screen below
    /// the view; true when rows came.
    bool fetchNearEnd();

    AssetDetailListModel* m_model = nullptr;
    AssetDetailListDelegate* m_delegate = nullptr;
    QPointer<QWidget> m_header;
    QHash<int, QPointer<BillGroupInOutWidget>> m_groups;
    GroupTap m_onGroupTap;
    IsCollapsed m_isCollapsed;
    PrepareRows m_prepareRows;
    bool m_ensureQueued = false;
};

} // namespace zv
