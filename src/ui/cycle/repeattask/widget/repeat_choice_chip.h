#pragma once

#include <QAbstractButton>

namespace zv {

/// A chip of the repetition picker, drawn in one of its looks:
/// - Kind: the kind row; selected, filled with the secondary colour and a
///   bold white label;
/// - Option: a week day; selected, the label in the secondary colour on that
///   colour at 20 %;
/// - Cell: a day of the month grid; selected, on the secondary colour at 30 %;
/// - Value: a chosen date of the year, always in the secondary colour on it
///   at 20 %, with the option shape's rounder corners.
/// Unselected chips lie on the canvas colour. Space and clicks toggle
/// through `clicked` like any button; the chip keeps no choice of its own.
class RepeatChoiceChip final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RepeatChoiceChip)

public:
    enum class Look
    {
        Kind,
        Option,
        Cell,
        Value,
    };

    static constexpr int kTextSize = 14;

    RepeatChoiceChip(const QString& text, Look look, QWidget* parent = nullptr);

    Look look() const { return m_look; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont labelFont() const;

    Look m_look;
    bool m_selected = false;
};

} // namespace zv
