#pragma once

#include <QWidget>

namespace zv {

class SheetOptionColoredItemWidget;

/// The image-host region sheet: a header, a hint, and the two region cards
/// with the chosen one ticked. A tap on either card (the ticked one too)
/// switches the region to it and closes the sheet; the next upload then
/// uses the token of that region.
class ImageLocationSheet final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImageLocationSheet)

public:
    static inline const QColor kChinaColor = QColor::fromRgba(0xFF25B87A);
    static inline const QColor kOverseasColor = QColor::fromRgba(0xFF3792FA);

    explicit ImageLocationSheet(QWidget* parent = nullptr);

    SheetOptionColoredItemWidget* chinaOption() const { return m_china; }
    SheetOptionColoredItemWidget* overseasOption() const { return m_overseas; }

private:
    void _switch(bool overseas);

    SheetOptionColoredItemWidget* m_china = nullptr;
    SheetOptionColoredItemWidget* m_overseas = nullptr;
};

} // namespace zv
