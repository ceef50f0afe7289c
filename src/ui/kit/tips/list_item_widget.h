#pragma once

#include <QWidget>

class QLabel;

namespace zv {

/// A numbered row of a tips sheet: the position in a filled circle of 24
/// (the small body text colour, the number in the on-secondary colour),
/// then the text.
class ListItemWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListItemWidget)

public:
    static constexpr int kBadgeSize = 24;

    ListItemWidget(int position, const QString& text, QWidget* parent = nullptr);

    QLabel* badge() const { return m_badge; }
    QLabel* textLabel() const { return m_text; }

private:
    QLabel* m_badge = nullptr;
    QLabel* m_text = nullptr;
};

} // namespace zv
