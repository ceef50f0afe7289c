#pragma once

#include "ui/bill/bill_item_row.h"

#include <QImage>
#include <QWidget>

namespace zv {

/// One bill row as a view of its own, for short lists and sheets; long
/// lists draw the same row with `BillItemDelegate`.
class BillItemWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillItemWidget)

public:
    BillItemWidget(int index, const Bill& bill, BillItemOptions options = {}, QWidget* parent = nullptr);

    int index() const { return m_index; }
    const Bill& givenBill() const { return m_givenBill; }
    /// The bill drawn and acted on.
    const Bill& bill() const { return m_row.bill; }
    const BillItemRow& row() const { return m_row; }
    const BillItemOptions& options() const { return m_options; }
    bool isChecked() const { return m_row.checked; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void toggleCheck();
    void loadThumb();

    int m_index;
    Bill m_givenBill;
    BillItemOptions m_options;
    BillItemRow m_row;
    QImage m_thumb;
    bool m_pressed = false;
};

} // namespace zv
