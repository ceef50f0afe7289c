#pragma once

// Header-only: it uses the ui layer, so only tests of ui and above include it.

#include "ui/theme/app_theme.h"
#include "ui/theme/theme_helper.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>

namespace zv::test {

/// Pictures of a widget made in the light theme, of the same widget after
/// the dark theme was applied while it was shown, and of the widget made in
/// the dark theme. A widget that follows a change has `changed == dark`.
struct ThemeChangePictures
{
    QImage light;
    QImage changed;
    QImage dark;
};

/// Takes the three pictures at `size`, then gives the application back the
/// theme, palette, font and style sheet it had. Empty pictures when a window
/// did not show.
inline ThemeChangePictures pictureThemeChange(const std::function<QWidget*()>& make, QSize size)
{
    const ThemeData before = ThemeHelper::currentTheme();
    const QPalette palette = QApplication::palette();
    const QFont font = QApplication::font();
    const QString styleSheet = qApp->styleSheet();
    const auto show = [&]() -> std::unique_ptr<QWidget> {
        std::unique_ptr<QWidget> widget(make());
        widget->resize(size);
        widget->show();
        if (!QTest::qWaitForWindowExposed(widget.get()))
            return nullptr;
        return widget;
    };
    ThemeChangePictures pictures;
    ThemeHelper::applyTheme(AppTheme::build(false));
    if (const auto shown = show()) {
        pictures.light = shown->grab().toImage();
        ThemeHelper::applyTheme(AppTheme::build(true));
        // The watchers take the new colours in a call queued by the change.
        QCoreApplication::sendPostedEvents();
        pictures.changed = shown->grab().toImage();
    }
    ThemeHelper::applyTheme(AppTheme::build(true));
    if (const auto opened = show())
        pictures.dark = opened->grab().toImage();
    ThemeHelper::applyTheme(before);
    QApplication::setPalette(palette);
    QApplication::setFont(font);
    qApp->setStyleSheet(styleSheet);
    return pictures;
}

} // namespace zv::test
