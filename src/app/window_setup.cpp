/*
 * Works out the main window's start size from remembered values, defaults, display bounds and
 * minimums, then sets the window up around it. Remembered numbers first pass a filter that turns
 * missing, mistyped or unusable ones into defaults. After the window is shown, two connections
 * keep its look and title following theme and language changes.
 */
#include "app/window_setup.h"

#include "app/home_window_listener.h"
#include "core/app_state.h"
#include "core/display_list.h"
#include "core/kv.h"
#include "core/kv_type_error.h"
#include "i18n/language_notifier.h"
#include "i18n/s.h"
#include "ui/theme/theme_helper.h"
#include "ui/theme/window_look.h"

#include <QDebug>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zv {

namespace {

// Zero, negative and non-finite values count as missing, so they never reach the rounding in
// windowSize.
double rememberedOr(const QString& key, double fallback)
{
    try {
        const std::optional<double> v = KV::getSysDouble(key);
        if (v && std::isfinite(*v) && *v > 0)
            return *v;
    } catch (const KvTypeError& e) {
        qWarning() << "WindowSetup:" << key << "has the wrong kind:" << e.what();
    }
    return fallback;
}

} // namespace

QSizeF WindowSetup::getMonitorSize()
{
    // Infinity is the neutral start for std::min; without displays it survives, and the bound then
    // clips nothing in windowSize.
    const double inf = std::numeric_limits<double>::infinity();
    double w = inf;
    double h = inf;
    for (const DisplayInfo& d : DisplayList::instance().displays()) {
        const QSize s = d.visibleSize && d.visibleSize->isValid() ? *d.visibleSize : d.fullSize;
        // Each axis is minimised separately: displays of 1920x1080 and 1080x1920 give 1080x1080,
        // which fits on either.
        w = std::min(w, double(s.width()));
        h = std::min(h, double(s.height()));
    }
    return QSizeF(w, h);
}

QSize WindowSetup::windowSize()
{
    const QSizeF bound = getMonitorSize();
    const double w = std::min(rememberedOr(QStringLiteral("window_last_w"), kDefaultWidth), bound.width());
    const double h = std::min(rememberedOr(QStringLiteral("window_last_h"), kDefaultHeight), bound.height());
    // The minimum is applied last and so wins over a small display: 1200 clipped to a bound of 360
    // ends as 400.
    return QSize(std::max(kMinWidth, int(std::lround(w))), std::max(kMinHeight, int(std::lround(h))));
}

void WindowSetup::initWindow(QWidget* window, AppState& state)
{
    const QSize size = windowSize();
    window->setMinimumSize(kMinWidth, kMinHeight);
    window->resize(size);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size);
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    window->setWindowTitle(S::app_name());
    refreshWindowBrightness(window, state);

    new HomeWindowListener(window);
    window->show();
    window->raise();
    window->activateWindow();

    // The window is the context object, so Qt drops the connection when it is destroyed and the
    // lambda cannot run with a dangling pointer.
    QObject::connect(&state, &AppState::themeIdChanged, window,
                     [window, &state] { refreshWindowBrightness(window, state); });
    QObject::connect(&LanguageNotifier::instance(), &LanguageNotifier::languageChanged, window,
                     [window] { window->setWindowTitle(S::app_name()); });
}

void WindowSetup::refreshWindowBrightness(QWidget* window, const AppState& state)
{
    WindowLook::instance().setBrightness(window, ThemeHelper::isDarkId(state.themeId()));
}

} // namespace zv
