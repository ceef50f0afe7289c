#pragma once

#include <QWidget>
#include <functional>

namespace zv {

/// The dots under the guide: one per page, 6 wide and 8 apart, the current
/// one in the secondary colour, the others in the hint colour at 30 %. A tap
/// on a dot reports its index.
class GuideDotsIndicator final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GuideDotsIndicator)

public:
    static constexpr int kDot = 6;
    static constexpr int kGap = 8;

    GuideDotsIndicator(int count, std::function<void(int)> onTap, QWidget* parent = nullptr);

    void setCurrent(int index);
    int current() const { return m_current; }
    /// The dot under a point of the widget; -1 for none.
    int dotAt(const QPoint& pos) const;
    /// The centre of a dot.
    QPoint dotCenter(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_count = 0;
    int m_current = 0;
    std::function<void(int)> m_onTap;
};

} // namespace zv
