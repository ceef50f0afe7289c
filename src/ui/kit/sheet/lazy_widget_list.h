#pragma once

#include <QListView>

#include <functional>

class QAbstractListModel;

namespace zv {

class LazyRowModel;
class LazyRowDelegate;

/// A vertical list of row widgets that are built only when their row first
/// scrolls into view, so a long list costs nothing for the rows never shown.
/// The rows come from a builder called with the row index; a built row is
/// kept until the rows are set again. Rows take the list's width and the
/// height their widget asks for at that width; a row not built yet counts
/// with an estimated height.
///
/// With shrinkWrap the list asks for the height of all its rows (so a short
/// list is as tall as its items); without it, it fills the space it is given.
class LazyWidgetList final : public QListView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LazyWidgetList)

public:
    using Builder = std::function<QWidget*(int row)>;

    explicit LazyWidgetList(QWidget* parent = nullptr);
    ~LazyWidgetList() override;

    /// Drops every built row and shows count rows from the builder.
    void setRows(int count, Builder builder);
    int rowCount() const;
    /// The row's widget (as the builder made it), or nullptr while it is not built.
    QWidget* rowWidget(int row) const;
    /// How many rows have been built so far.
    int builtCount() const;

    void setShrinkWrap(bool on);
    bool shrinkWrap() const { return m_shrinkWrap; }
    /// The height counted for a row that is not built yet (default 56).
    void setEstimatedRowHeight(int height);
    /// Rows at most this wide, centred in a wider list (a readable column on
    /// a wide window); 0 (the default) for the list's whole width.
    void setMaxRowWidth(int width);

    /// The height of a row at the list's current width.
    int rowHeight(int row) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class LazyRowDelegate;

    /// Builds the rows now in view; repeats while built rows change the layout.
    void buildVisible();
    void scheduleBuild();

    LazyRowModel* m_model = nullptr;
    LazyRowDelegate* m_delegate = nullptr;
    Builder m_builder;
    QList<QWidget*> m_rows;
    int m_built = 0;
    int m_estimate = 56;
    int m_maxRowWidth = 0;
    bool m_shrinkWrap = false;
    bool m_buildScheduled = false;
};

} // namespace zv
