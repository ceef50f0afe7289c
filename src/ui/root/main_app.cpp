#include "ui/root/main_app.h"

#include "core/app_state.h"
#include "i18n/app_locale.h"
#include "i18n/app_localization_delegate.h"
#include "i18n/qt_translations.h"
#include "i18n/s.h"
#include "ui/kit/display/cross_fade_overlay.h"
#include "ui/root/main_app_widget.h"
#include "ui/theme/theme_helper.h"

#include <QLocale>
#include <QVBoxLayout>

namespace zv {

MainApp::MainApp(AppState& state, QWidget* parent) : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("MainApp"));
    applyTheme();
    applyLanguage();
    m_root = new MainAppWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_root);

    connect(&m_state, &AppState::themeIdChanged, this, [this] {
        // The new theme fades in over a picture of the old one.
        const QPixmap before = isVisible() ? grab() : QPixmap();
        applyTheme();
        m_root->rebuild();
        CrossFadeOverlay::start(this, before, kThemeChangeMs);
    });
    connect(&m_state, &AppState::languageChanged, this, [this] {
        applyLanguage();
        m_root->rebuild();
    });
}

bool MainApp::isDarkShown() const
{
    return ThemeHelper::currentTheme().isDark();
}

void MainApp::applyTheme()
{
    // The first theme of the pair is the one a light platform shows; on a
    // dark platform it is dark for every id but "white", so it is always
    // the theme to show.
    ThemeHelper::applyTheme(ThemeHelper::getTheme(m_state.themeId()).first);
}

void MainApp::applyLanguage()
{
    const AppLocale locale = m_state.language().isEmpty()
                                 ? AppLocalizationDelegate::loadInitLocale(QString(), QLocale::system())
                                 : AppLocale(m_state.language());
    S::load(locale);
    QtTranslations::install(S::localeName());
}

} // namespace zv
