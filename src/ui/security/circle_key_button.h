#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace zv {

/// One key of the lock keypad: a circle with a thin outline holding a digit
/// (24 pt, medium) or a picture. Only a press inside the circle counts, so
/// the corners of its square box are not part of the key.
class CircleKeyButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CircleKeyButton)

public:
    static constexpr int kDiameter = 68;
    static constexpr int kIconSize = 28;

    /// A digit key.
    explicit CircleKeyButton(const QString& text, QWidget* parent = nullptr);
    /// A picture key: `assetPath` is an "assets/…" picture (SVG or PNG),
    /// drawn in the key's text colour.
    static CircleKeyButton* withPicture(const QString& assetPath, QWidget* parent = nullptr);

    QString assetPath() const { return m_assetPath; }
    QSize sizeHint() const override;

protected:
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture(const QColor& color) const;

    QString m_assetPath;
};

} // namespace zv
