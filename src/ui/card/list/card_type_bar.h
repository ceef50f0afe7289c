#pragma once

#include <QList>
#include <QPair>
#include <QScrollArea>

#include <functional>

class QHBoxLayout;
class QAbstractButton;

namespace zv {

/// The type bar of the card page: 48 high in the card colour with a
/// divider line at its bottom, scrolling sideways, one chip per entry of
/// the type counts ("All(3)", "信用卡(2)", ...). The chip of the current
/// type is drawn in the secondary colour; a tap reports its type.
class CardTypeBar final : public QScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardTypeBar)

public:
    static constexpr int kHeight = 48;

    explicit CardTypeBar(std::function<void(int type)> onChosen, QWidget* parent = nullptr);

    /// (type, count) entries in order, and the current type.
    void setEntries(const QList<QPair<int, int>>& counts, int currentType);
    /// The chip texts in order (tests).
    QStringList chipTexts() const;
    QList<QAbstractButton*> chips() const { return m_chips; }
    /// "All" for -1, else the type's label, then "(" count ")".
    static QString chipText(int type, int count);

private:
    std::function<void(int)> m_onChosen;
    QWidget* m_row = nullptr;
    QHBoxLayout* m_layout = nullptr;
    QList<QAbstractButton*> m_chips;
};

} // namespace zv
