#pragma once

#include <QWidget>

class QAbstractScrollArea;

namespace zv {

/// Holds a page's content in a column of a readable width, centred: on a
/// window wider than the column the rows keep their labels and values
/// together instead of stretching them a screen apart; narrower windows
/// give the content their whole width. A page that scrolls puts the column
/// inside its scrolling area, so the scroll bar stays at the window's edge.
class ReadableColumn final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReadableColumn)

public:
    /// About the width of a tablet in portrait: room for a label, its value
    /// and a short hint on one line.
    static constexpr int kWidth = 720;

    explicit ReadableColumn(QWidget* content, int width = kWidth, QWidget* parent = nullptr);

    /// The same column for a scrolling view that draws its own rows (a list
    /// view): its viewport keeps to `width`, centred in the area beside the
    /// scroll bar, which stays at the window's edge. Follows the area's size
    /// for as long as the area lives.
    static void centreViewport(QAbstractScrollArea* area, int width = kWidth);
    /// The window size a layout that follows the window's class goes by:
    /// the window's, narrowed to `width`, the room the widget has (in a
    /// column of a wide window, the column's rather than the window's).
    static QSizeF roomFor(const QWidget* widget, int width);
    /// A form capped at the column's width and centred in a holder made
    /// for `parent`: unlike the column itself, the form keeps its own
    /// height and the whole width below the cap, so a phone's layout is
    /// unchanged. Returns the holder, to go where the form went.
    static QWidget* centreCapped(QWidget* form, QWidget* parent, int width = kWidth);

    /// A column of another width (QWIDGETSIZE_MAX: the whole width).
    void setColumnWidth(int width);

    QWidget* content() const { return m_content; }
    int columnWidth() const { return m_width; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QWidget* m_content;
    int m_width;
};

} // namespace zv
