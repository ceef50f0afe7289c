#pragma once

#include <QWidget>

class QSizeF;

namespace zv {

/// The blank space at the end of a scrolling list, so its last row can be
/// scrolled clear of floating buttons: 96 high on phone widths, else 150
/// with `tall` and 64 without. It follows its window's width.
class ResponsiveListFooter final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResponsiveListFooter)

public:
    explicit ResponsiveListFooter(bool tall = false, QWidget* parent = nullptr);

    /// The footer's height in a window of the given size.
    static int heightFor(const QSizeF& window, bool tall);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();

    bool m_tall;
};

} // namespace zv
