#pragma once

#include <QWidget>

namespace zv {

/// A 5 by 5 circle in the amount colour of a bill type, 16 px of space on
/// each side; -1 takes the default text colour.
class BillItemTypeDot final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillItemTypeDot)

public:
    explicit BillItemTypeDot(int type, QWidget* parent = nullptr);

    int type() const { return m_type; }
    QColor color() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_type;
};

} // namespace zv
