#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>

namespace zv {

/// A segmented pill of two or more choices, centred and only as wide as its
/// items; given less room than that, its items give up some of their side
/// space before the pill runs past its box. It shows the caller's selection: a click on an item (the selected
/// one too) calls `onChanged` with its position, and the caller sets the new
/// selection. With no items it is an empty box. Given focus (a focus policy
/// set by its owner), Left and Right ask for the neighbouring item and
/// Space for the next one, wrapping.
class SwitchButton final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SwitchButton)

public:
    SwitchButton(const QStringList& items, int selectedIndex, std::function<void(int)> onChanged,
                 QWidget* parent = nullptr);

    QStringList items() const { return m_items; }
    void setItems(const QStringList& items);
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);

    /// Where item `index` is drawn.
    QRect itemRect(int index) const;
    /// The item at a point, or -1.
    int itemAt(const QPoint& point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QFont itemFont() const;
    /// The items' widths with `padding` on each side of their texts.
    QList<int> itemWidths(int padding) const;
    /// The side space of an item at the present width.
    int padding() const;
    QSize pillSize(int padding) const;

    QStringList m_items;
    int m_selected;
    std::function<void(int)> m_onChanged;
};

} // namespace zv
