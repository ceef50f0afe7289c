#include "ui/theme/theme_change_watcher.h"

#include "ui/theme/theme_builder.h"
#include "ui/theme/theme_helper.h"

#include <QEvent>
#include <QWidget>

namespace zv {

namespace {

/// The colours of a theme a widget takes for itself when it is made, in the
/// order that settles a colour two of them share (the card's white before
/// the dialog's).
QList<QColor> backgroundColours(const ThemeData& t)
{
    return {t.scaffoldBackground, t.cardColor, t.dialogBackground, t.dividerColor};
}

QList<QColor> textColours(const ThemeData& t)
{
    return {t.bodyMedium.color, t.titleSmall.color, t.bodySmall.color, t.scheme.onSurface, t.dividerColor};
}

QColor sameUseIn(const QColor& color, const QList<QColor>& from, const QList<QColor>& to, bool text)
{
    for (qsizetype i = 0; i < from.size(); ++i) {
        // Pure white text is the dark theme's text and the text on coloured
        // buttons and badges in both themes: which one it is, is not known.
        if (text && from[i] == QColor(Qt::white))
            continue;
        // The colour itself or a tint of it: the on-surface text's black at
        // 87% is not a page's opaque black. Black and white are also every
        // shade and highlight over a picture: only they themselves count.
        if (from[i].rgb() != color.rgb() || color.alpha() > from[i].alpha())
            continue;
        const bool plain = color.rgb() == qRgb(0, 0, 0) || color.rgb() == qRgb(255, 255, 255);
        if (plain && color.alpha() != from[i].alpha())
            continue;
        QColor out = to[i];
        out.setAlphaF(to[i].alphaF() * color.alphaF() / from[i].alphaF());
        return out;
    }
    return {};
}

} // namespace

QColor sameUseColour(const QColor& color, const ThemeData& from, const ThemeData& to, bool text)
{
    if (!color.isValid() || color.alpha() == 0 || from.isDark() == to.isDark())
        return {};
    if (!text) {
        const QColor background = sameUseIn(color, backgroundColours(from), backgroundColours(to), false);
        if (background.isValid())
            return background;
    }
    return sameUseIn(color, textColours(from), textColours(to), true);
}

QColor followedColour(const QColor& color, bool text)
{
    static const ThemeData light = ThemeBuilder::getThemeData(ThemeBuilder::kLightId);
    static const ThemeData dark = ThemeBuilder::getThemeData(ThemeBuilder::kDarkId);
    const ThemeData& now = ThemeHelper::currentTheme();
    const QColor followed = sameUseColour(color, now.isDark() ? light : dark, now, text);
    return followed.isValid() ? followed : color;
}

ThemeChangeWatcher::ThemeChangeWatcher(QWidget* widget, std::function<void()> onThemeChanged)
    : QObject(widget), m_onThemeChanged(std::move(onThemeChanged)),
      m_seenDark(ThemeHelper::currentTheme().isDark())
{
    widget->installEventFilter(this);
}

bool ThemeChangeWatcher::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::ApplicationPaletteChange || type == QEvent::PaletteChange) && !m_queued &&
        ThemeHelper::currentTheme().isDark() != m_seenDark) {
        m_queued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_queued = false;
                const bool dark = ThemeHelper::currentTheme().isDark();
                if (dark == m_seenDark)
                    return;
                m_seenDark = dark;
                m_onThemeChanged();
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zv
