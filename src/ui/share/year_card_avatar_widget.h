#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

namespace zv {

/// The user's picture on the share card: a white circle of the given size
/// holding the avatar, ringed by 6 px of white at 40 % and 6 px at 20 %.
/// The picture comes only from an http(s) address through the image cache;
/// without one (or until it arrives) the circle is filled with the card's
/// colour and shows the name's first character.
class YearCardAvatarWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YearCardAvatarWidget)

public:
    static constexpr int kRing = 6;

    YearCardAvatarWidget(int size, const QString& url, const QString& name, const QColor& fill,
                         const QColor& textColor, QWidget* parent = nullptr);

    /// The picture shown in the circle; null while the initial shows.
    QImage image() const { return m_image; }
    QString initial() const { return m_initial; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void load(const QString& url);

    int m_size;
    QColor m_fill;
    QColor m_textColor;
    QString m_initial;
    QImage m_image;
};

} // namespace zv
