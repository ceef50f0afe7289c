#pragma once

#include <QSizeF>
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QStackedLayout;

namespace zv {

class ActivityIndicator;
class CategoryIconGrid;
class CategorySubmitState;
class ZVRefreshIndicator;

/// The icon area of the category editor: while the catalogue loads a
/// spinner, after a failed load with nothing to show "Load Error!" with a
/// retry, else the group titles on the left and the shown group's icons on
/// the right (F5 in the grid fetches the catalogue again).
class CategoryIconPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CategoryIconPanel)

public:
    /// The grid by window class.
    struct Shape
    {
        int columns = 4;
        /// Cell width to height.
        double ratio = 0.85;
        int iconSize = 34;
        /// The grid's share of the row, of `leftShare + rightShare`.
        int leftShare = 1;
        int rightShare = 4;
        bool operator==(const Shape&) const = default;
    };
    static Shape shapeFor(const QSizeF& window);

    explicit CategoryIconPanel(CategorySubmitState* state, QWidget* parent = nullptr);

    QListWidget* groupList() const { return m_groups; }
    CategoryIconGrid* grid() const { return m_grid; }
    QPushButton* retryButton() const { return m_retry; }
    const Shape& shape() const { return m_shape; }

private:
    void rebuild();
    /// Gives the group names their colours from the theme in use.
    void paintGroups();
    void scheduleRebuild();
    void applyShape();

    CategorySubmitState* m_state;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_failed = nullptr;
    QPushButton* m_retry = nullptr;
    QWidget* m_loaded = nullptr;
    QListWidget* m_groups = nullptr;
    ZVRefreshIndicator* m_refresh = nullptr;
    QScrollArea* m_scroll = nullptr;
    CategoryIconGrid* m_grid = nullptr;
    Shape m_shape;
    bool m_rebuildPending = false;
};

} // namespace zv
