#pragma once

#include "ui/bill/bill_group_header.h"

#include <QWidget>
#include <functional>

namespace zv {

/// A group header card as a view of its own; taps call onClick when given.
class BillGroupHeaderWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillGroupHeaderWidget)

public:
    BillGroupHeaderWidget(BillGroupHeader header, std::function<void()> onClick = {}, QWidget* parent = nullptr);

    const BillGroupHeader& header() const { return m_header; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    BillGroupHeader m_header;
    std::function<void()> m_onClick;
    bool m_pressed = false;
};

} // namespace zv
