#pragma once

#include <QScrollArea>

namespace zv {

/// A vertical scroll area that asks for the height of its content (at the
/// width it is given), so a sheet is as tall as what it holds and scrolls
/// only when the sheet is given less room than that. It draws no background
/// of its own: the sheet's shows through.
class ContentScrollArea : public QScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContentScrollArea)

public:
    explicit ContentScrollArea(QWidget* parent = nullptr);

    /// Sets the content, which the area then keeps as wide as itself.
    void setContent(QWidget* content);
    /// Fades the top and bottom edges while content lies past them, into
    /// the surface the area is shown on (a bottom sheet's, or a dialog's on
    /// the desktop).
    void fadeEdges();

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

} // namespace zv
