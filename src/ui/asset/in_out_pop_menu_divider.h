#pragma once

#include <QColor>
#include <QWidgetAction>

namespace zv {

/// A pop-up menu entry that is only a horizontal line of one colour, in a
/// strip 16 high.
class InOutPopMenuDivider final : public QWidgetAction
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InOutPopMenuDivider)

public:
    static constexpr int kHeight = 16;

    explicit InOutPopMenuDivider(const QColor& color, QObject* parent = nullptr);

    QColor color() const { return m_color; }

protected:
    QWidget* createWidget(QWidget* parent) override;

private:
    QColor m_color;
};

} // namespace zv
