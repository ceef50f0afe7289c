#pragma once

#include "ui/kit/kit_icon.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <optional>

namespace zv {

/// What a circle icon shows besides its circle.
struct CircleImageOptions
{
    std::optional<KitIcon::Kind> iconData{};
    std::optional<QString> placeHolder{};
    /// The image fills the circle untinted (avatars).
    bool avatar = false;
};

/// A circle icon: a square of `size` holding a circle in the background
/// colour and, inside it, the icon (at 60% of the size, in the colour), else
/// without an address the placeholder text (the colour, weight 800), else
/// the image at the address (60% of the size, tinted with the colour). An
/// avatar shows the whole image in the circle instead. Images come from the
/// network image loader that start-up installs.
class CircleImage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CircleImage)

public:
    /// Loads the image at an address and calls back with it (null on
    /// failure) while `context` lives.
    using ImageLoader = std::function<void(const QString& url, int decodeSize, QObject* context,
                                           std::function<void(const QPixmap&)> done)>;
    static void setImageLoader(ImageLoader loader);
    static bool hasImageLoader();

    CircleImage(int size, const QColor& background, const QString& url, const QColor& color,
                const CircleImageOptions& options = {}, QWidget* parent = nullptr);

    /// Shows an image already at hand (as if loaded from the address).
    void setPixmap(const QPixmap& pixmap);
    /// Reads the circle's and the icon's colours from the theme in use, now
    /// and after each change of theme, for colours of a role no single theme
    /// colour stands for (a tint, a colour picked per theme). An empty
    /// function keeps the colour given and follows its theme use.
    void setThemedColours(std::function<QColor()> background, std::function<QColor()> color);
    QPixmap pixmap() const { return m_pixmap; }
    QString url() const { return m_url; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_size;
    QColor m_background;
    QString m_url;
    QColor m_color;
    std::function<QColor()> m_themedBackground;
    std::function<QColor()> m_themedColor;
    CircleImageOptions m_options;
    QPixmap m_pixmap;
};

/// A circle icon of the kit.
CircleImage* buildCircleImage(int size, const QColor& background, const QString& url, const QColor& color,
                              const CircleImageOptions& options = {}, QWidget* parent = nullptr);
/// A circle avatar of radius 40 showing the image at the address, decoded at
/// 80 times the device pixel ratio.
CircleImage* buildAvatarLayout(const QString& url, QWidget* parent = nullptr);

} // namespace zv
