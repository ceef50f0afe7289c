#include "ui/theme/theme_helper.h"

#include "core/kv.h"
#include "core/kv_type_error.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/colors.h"
#include "ui/theme/theme_change_watcher.h"

#include <QApplication>
#include <QDebug>
#include <QRegularExpression>
#include <QWidget>
#include <optional>

namespace zv {

namespace {

bool defaultPlatformIsDark()
{
    // Taken once, before applyTheme replaces the application palette.
    static const bool dark = [] {
        if (!qApp)
            return false;
        return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    }();
    return dark;
}

ThemeData& current()
{
    static ThemeData theme = AppTheme::build(false);
    return theme;
}

/// A page that keeps colours of its own in every theme (a photo's black
/// surround) sets this property; it and what it holds are left alone.
const char* const kOwnColours = "zvOwnColours";

/// A colour written in a style sheet ("#rrggbb", "#aarrggbb", "rgba(r, g, b, a)").
QColor cssColourValue(const QString& token)
{
    if (token.startsWith(QLatin1Char('#')))
        return QColor::fromString(token);
    static const QRegularExpression parts(
        QStringLiteral("^rgba?\\(\\s*(\\d+)\\s*,\\s*(\\d+)\\s*,\\s*(\\d+)\\s*(?:,\\s*([0-9.]+)\\s*)?\\)$"));
    const QRegularExpressionMatch m = parts.match(token);
    if (!m.hasMatch())
        return {};
    QColor c(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (m.hasCaptured(4) && !m.captured(4).isEmpty()) {
        const double a = m.captured(4).toDouble();
        // Both "0.5" and Qt's own 0..255 are written.
        c.setAlphaF(float(a > 1 ? a / 255.0 : a));
    }
    return c;
}

/// The style sheet with every colour of `from` given as the colour of the
/// same use in `to`: a text's in "color" and borders, a background's in
/// "background"; others as they are.
QString followedStyleSheet(const QString& sheet, const ThemeData& from, const ThemeData& to)
{
    static const QRegularExpression declaration(
        QStringLiteral("((?:background|color|border|selection-color)[a-z-]*)\\s*:\\s*([^;}]*)"));
    static const QRegularExpression colour(QStringLiteral("#[0-9a-fA-F]{6,8}\\b|rgba?\\([^)]*\\)"));
    QString out;
    qsizetype done = 0;
    auto it = declaration.globalMatch(sheet);
    while (it.hasNext()) {
        const QRegularExpressionMatch d = it.next();
        const bool text = !d.captured(1).startsWith(QLatin1String("background"));
        QString value = d.captured(2);
        QString followed;
        qsizetype at = 0;
        auto c = colour.globalMatch(value);
        while (c.hasNext()) {
            const QRegularExpressionMatch m = c.next();
            followed += value.mid(at, m.capturedStart() - at);
            const QColor now = sameUseColour(cssColourValue(m.captured()), from, to, text);
            followed += now.isValid() ? cssColor(now) : m.captured();
            at = m.capturedEnd();
        }
        followed += value.mid(at);
        out += sheet.mid(done, d.capturedStart(2) - done) + followed;
        done = d.capturedEnd(2);
    }
    out += sheet.mid(done);
    return out;
}

/// Gives every colour of the old theme in the style sheets of a widget and
/// what it holds the same use's colour of the new one.
void followStyleSheets(QWidget* widget, const ThemeData& from, const ThemeData& to)
{
    if (widget->property(kOwnColours).toBool())
        return;
    const QString sheet = widget->styleSheet();
    if (!sheet.isEmpty()) {
        const QString followed = followedStyleSheet(sheet, from, to);
        if (followed != sheet)
            widget->setStyleSheet(followed);
    }
    for (QObject* child : widget->children()) {
        if (auto* w = qobject_cast<QWidget*>(child))
            followStyleSheets(w, from, to);
    }
}

/// Gives every colour a widget set for itself from the old theme the same
/// use's colour of the new one, parents before their children: a colour a
/// child only inherits has followed its parent by then, so only what the
/// child set itself is changed.
void followTheme(QWidget* widget, const ThemeData& from, const ThemeData& to)
{
    if (widget->property(kOwnColours).toBool())
        return;
    if (widget->testAttribute(Qt::WA_SetPalette)) {
        static const QList<QPalette::ColorRole> backgroundRoles{QPalette::Window, QPalette::Base,
                                                                QPalette::AlternateBase, QPalette::Button};
        static const QList<QPalette::ColorRole> textRoles{QPalette::WindowText, QPalette::Text,
                                                          QPalette::ButtonText};
        QPalette palette = widget->palette();
        bool changed = false;
        const auto follow = [&](const QList<QPalette::ColorRole>& roles, bool text) {
            for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                for (const QPalette::ColorRole role : roles) {
                    const QColor now = sameUseColour(palette.color(group, role), from, to, text);
                    if (!now.isValid())
                        continue;
                    palette.setColor(group, role, now);
                    changed = true;
                }
            }
        };
        follow(backgroundRoles, false);
        follow(textRoles, true);
        if (changed)
            widget->setPalette(palette);
    }
    for (QObject* child : widget->children()) {
        if (auto* w = qobject_cast<QWidget*>(child))
            followTheme(w, from, to);
    }
}

/// Style sheets first: setting one polishes the widget and what it holds
/// anew, which gives back the palettes they had before; the palettes then.
void followAll(const ThemeData& from, const ThemeData& to)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        followStyleSheets(top, from, to);
    for (QWidget* top : QApplication::topLevelWidgets())
        followTheme(top, from, to);
}

} // namespace

std::function<bool()> ThemeHelper::platformIsDark = defaultPlatformIsDark;

void ThemeHelper::resetPlatformIsDark()
{
    platformIsDark = defaultPlatformIsDark;
}

QString ThemeHelper::getThemeId()
{
    try {
        return KV::getSysString(QStringLiteral("theme_id"));
    } catch (const KvTypeError& e) {
        qWarning() << "ThemeHelper: theme_id has the wrong kind:" << e.what();
        return QString();
    }
}

void ThemeHelper::setTheme(const QString& id)
{
    // No id means following the platform: nothing is kept for it.
    if (id.isEmpty())
        KV::removeSys(QStringLiteral("theme_id"));
    else
        KV::saveSysString(QStringLiteral("theme_id"), id);
}

QPair<ThemeData, ThemeData> ThemeHelper::getTheme(const QString& id)
{
    if (id == QLatin1String("dblack"))
        return {AppTheme::build(true), AppTheme::build(true)};
    if (id == QLatin1String("white"))
        return {AppTheme::build(false), AppTheme::build(false)};
    const bool dark = platformIsDark && platformIsDark();
    return {AppTheme::build(dark), AppTheme::build(true)};
}

bool ThemeHelper::isDarkId(const QString& id)
{
    // The framework picks the second theme only on a dark platform, where
    // the first is dark as well for every id but "white".
    return getTheme(id).first.isDark();
}

void ThemeHelper::applyTheme(const ThemeData& theme)
{
    defaultPlatformIsDark(); // remember the platform's look before it is replaced
    const ThemeData old = current();
    current() = theme;
    if (!qApp)
        return;
    QApplication::setPalette(theme.palette);
    QApplication::setFont(theme.font);
    // Setting the same style sheet again polishes every widget anew, which
    // gives back the palettes they had before the last change of theme.
    if (qApp->styleSheet() != theme.styleSheet)
        qApp->setStyleSheet(theme.styleSheet);
    // Widgets that set a theme colour on themselves when they were made
    // keep it through the new application palette: they take the new
    // theme's at once, as if they had been made in it.
    if (old.isDark() == theme.isDark())
        return;
    followAll(old, theme);
    // Widgets that restyle themselves on the change (ThemeChangeWatcher) do
    // so once the event loop runs, and a new style sheet gives their children
    // back the palettes they had: those follow once more after that.
    QMetaObject::invokeMethod(
        qApp,
        [old, theme] {
            if (current().isDark() != theme.isDark())
                return;
            followAll(old, theme);
        },
        Qt::QueuedConnection);
}

const ThemeData& ThemeHelper::currentTheme()
{
    return current();
}

bool isDarkTheme(const QWidget*)
{
    return ThemeHelper::currentTheme().isDark();
}

} // namespace zv
