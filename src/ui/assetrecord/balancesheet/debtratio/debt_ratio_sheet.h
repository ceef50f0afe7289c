#pragma once

#include <QList>
#include <QWidget>

namespace zv {

class ModalOverlay;

/// The five debt-ratio levels, one coloured box each: title and range on one
/// line, the hint under them. No title and no buttons; it closes as sheets do.
class DebtRatioSheet final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DebtRatioSheet)

public:
    explicit DebtRatioSheet(QWidget* parent = nullptr);

    /// Opens the sheet over the window of `context` and returns at once.
    static ModalOverlay* show(QWidget* context);

    /// The level boxes, low to danger.
    QList<QWidget*> boxes() const { return m_boxes; }

private:
    QList<QWidget*> m_boxes;
};

} // namespace zv
