#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QMargins>
#include <optional>

namespace zv {

/// The base of the bill editor's chips: a rounded chip with a one-line label
/// (cut with an ellipsis past `kMaxLabelWidth`), inside its margin, spoken
/// as a button. A chip that is not visible takes no space. Chips never take
/// the keyboard focus, so typed keys keep going to the editor.
class AbsBillChip : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AbsBillChip)

public:
    struct Params
    {
        bool visible = true;
        QString label{};
        /// The label when none.
        std::optional<QString> spokenLabel{};
        std::optional<QString> tooltip{};
        QMargins margin{};
    };

    static constexpr int kHeight = 32;
    static constexpr int kMaxLabelWidth = 150;
    static constexpr int kPaddingH = 12;

    /// Changes what the chip shows.
    void setChip(const Params& params);
    const Params& chip() const { return m_params; }
    QString label() const { return m_params.label; }
    /// The label as drawn, with the ellipsis when cut.
    QString shownLabel() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    explicit AbsBillChip(Params params, QWidget* parent = nullptr);

    virtual QColor background() const;
    virtual QColor labelColor() const;
    virtual bool boldLabel() const { return false; }
    /// Room kept free at the chip's end (for a trailing control).
    virtual int trailingWidth() const { return 0; }
    /// The spoken text of the chip.
    virtual QString spokenText() const;
    /// Re-applies the accessible name, the tooltip and the size.
    void refresh();
    QRect chipRect() const;

    void paintEvent(QPaintEvent* event) override;

private:
    QFont labelFont() const;

    Params m_params;
};

} // namespace zv
