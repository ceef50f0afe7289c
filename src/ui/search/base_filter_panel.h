#pragma once

#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;
class QVariantAnimation;
class QVBoxLayout;

namespace zv {

struct DatePeriodChoices;

/// Base of the search's drop-down panels: a box in the card colour with its
/// two bottom corners rounded (8) around the panel's content. A panel that
/// drops down under its owner's bar is given the owner's slide animation;
/// it then also fades, to fully opaque while open and to clear while closed,
/// over 250 ms. A panel shown inside a sheet has no animation and neither
/// slides nor fades.
///
/// A panel keeps its own choices while it lives; the owner's values change
/// only through the panel's callback.
class BaseFilterPanel : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaseFilterPanel)

public:
    static constexpr int kRadius = 8;
    static constexpr int kFadeMs = 250;

    ~BaseFilterPanel() override;

    /// The owner's slide; the panel fades with it from now on.
    void setAnimation(QVariantAnimation* slide);
    bool hasAnimation() const { return m_slide != nullptr; }
    /// Whether the owner shows the panel as open.
    void setOpen(bool open);
    bool isOpen() const { return m_open; }
    /// The panel's current opacity (1 without an animation).
    double opacity() const;

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    explicit BaseFilterPanel(QWidget* parent = nullptr);

    /// The panel's content, built anew by `rebuild`.
    virtual QWidget* buildContent() = 0;
    /// Replaces the content with a new one; the old one goes with
    /// deleteLater, so a control may rebuild its panel from its own tap.
    void rebuild();
    QWidget* content() const { return m_content; }
    /// The bold title over a group of choices.
    static QLabel* groupTitle(const QString& text, QWidget* parent);
    /// The content of a period drop-down.
    QWidget* buildDatePeriodChoices(const DatePeriodChoices& choices);

    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_column = nullptr;
    QWidget* m_content = nullptr;
    QVariantAnimation* m_slide = nullptr;
    QVariantAnimation* m_fade = nullptr;
    QGraphicsOpacityEffect* m_effect = nullptr;
    bool m_open = false;
};

} // namespace zv
