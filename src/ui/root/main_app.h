#pragma once

#include <QWidget>

namespace zv {

class AppState;
class MainAppWidget;

/// The root view: applies the theme pair of the shared theme id and the
/// shared language to the application, and holds the root state with the
/// home page. It rebuilds on every change of either; a new theme fades in.
class MainApp final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainApp)

public:
    /// How long a new theme takes to fade in.
    static constexpr int kThemeChangeMs = 200;

    explicit MainApp(AppState& state, QWidget* parent = nullptr);

    MainAppWidget* rootState() const { return m_root; }
    /// Whether the theme shown now is dark.
    bool isDarkShown() const;

private:
    void applyTheme();
    void applyLanguage();

    AppState& m_state;
    MainAppWidget* m_root = nullptr;
};

} // namespace zv
