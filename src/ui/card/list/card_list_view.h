#pragma once

#include <QListView>

namespace zv {

class CardItemDelegate;
class CardListModel;

/// The card rows of the card page over its own `CardListModel`. While the
/// model is draggable a row can be dragged and dropped, or moved with
/// Alt+Up and Alt+Down; either only reports the move (`moved`) and the page
/// shows the order its presenter then holds. A click, Enter or Return on a
/// row asks for its options, Delete for its deletion.
class CardListView final : public QListView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardListView)

public:
    explicit CardListView(QWidget* parent = nullptr);

    CardListModel* cardModel() const { return m_model; }
    CardItemDelegate* cardDelegate() const { return m_delegate; }
    /// The index of the shown cards a drop at `pos` (viewport coordinates)
    /// lands before: the row under it when in the upper half of its card,
    /// the next one in the lower half, the end below the last card.
    int dropIndexAt(const QPoint& pos) const;
    /// Moves the current row one place up (-1) or down (+1) as a drag would.
    void moveCurrent(int step);

Q_SIGNALS:
    /// The row at `oldIndex` goes before the row at `newIndex` (the count:
    /// the end), as the move rule of the presenter reads it.
    void moved(int oldIndex, int newIndex);
    void rowTapped(int row);
    void deleteRequested(int row);

protected:
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CardListModel* m_model = nullptr;
    CardItemDelegate* m_delegate = nullptr;
};

} // namespace zv
