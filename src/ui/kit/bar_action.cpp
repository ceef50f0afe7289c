#include "ui/kit/bar_action.h"

#include "ui/kit/kit_styles.h"
#include "ui/theme/colors.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QPushButton>
#include <QToolButton>

namespace zv {

namespace {

void paintIcon(QToolButton* tool, const BarActionOptions& options, const QColor& color)
{
    if (options.icon)
        tool->setIcon(KitIcon::icon(*options.icon, color));
    else
        tool->setIcon(QIcon(KitIcon::assetPixmap(*options.iconAsset, color, 24)));
}

void styleText(QPushButton* text)
{
    const ThemeData& t = ThemeHelper::currentTheme();
    // The application's style sheet colours flat buttons: name the bar's colour here.
    text->setStyleSheet(QStringLiteral("QPushButton { background: transparent; padding: 6px 12px; color: %1; }")
                            .arg(cssColor(t.appBarForeground)));
    applyTextStyle(text, TextStyle{t.appBarForeground, t.bodyMedium.size, QFont::Bold});
}

} // namespace

QAbstractButton* buildSimpleBarAction(QWidget* parent, std::function<void()> onPressed,
                                      const BarActionOptions& options)
{
    QAbstractButton* button = nullptr;
    if (options.icon || options.iconAsset) {
        auto* tool = new QToolButton(parent);
        tool->setAutoRaise(true);
        // Like a tool bar's buttons: no focus frame after a click.
        tool->setFocusPolicy(Qt::NoFocus);
        tool->setFixedSize(48, 48);
        tool->setIconSize(QSize(24, 24));
        paintIcon(tool, options, options.iconColor.value_or(ThemeHelper::currentTheme().appBarForeground));
        tool->setAccessibleName(QString());
        tool->setToolTip(options.tooltips.value_or(QString()));
        // In the bar's colour, which is the theme's, a new theme draws the icon
        // again; a given colour taken from the theme becomes the same use's.
        if (!options.iconColor) {
            new ThemeChangeWatcher(
                tool, [tool, options] { paintIcon(tool, options, ThemeHelper::currentTheme().appBarForeground); });
        } else {
            new ThemeChangeWatcher(tool, [tool, options, color = *options.iconColor]() mutable {
                color = followedColour(color, true);
                paintIcon(tool, options, color);
            });
        }
        button = tool;
    } else {
        auto* text = new QPushButton(options.title.value_or(QString()), parent);
        text->setFlat(true);
        text->setFocusPolicy(Qt::NoFocus);
        styleText(text);
        new ThemeChangeWatcher(text, [text] { styleText(text); });
        button = text;
    }
    button->setObjectName(QStringLiteral("barAction"));
    button->setCursor(Qt::PointingHandCursor);
    if (onPressed)
        QObject::connect(button, &QAbstractButton::clicked, button,
                         [onPressed = std::move(onPressed)] { onPressed(); });
    return button;
}

} // namespace zv
