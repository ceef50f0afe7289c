#pragma once

#include "ui/kit/base_page.h"

#include <QSize>

namespace zv {

class MainRightContentDelegate;
class PcLeftSide;

/// The home page, the root of the window's page stack. It shows, by the
/// width of its window: below 500 the phone frame; from 500 the rail with
/// its search item, a 1 gap and the right pane; from 1100 the rail without
/// search beside the pane. While a signed-in user holds no login token it
/// shows only the request to sign in again. Its creation sets the home
/// month of the current book and schedules the start-up work
/// (`HomeStartupWork`).
class HomePage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomePage)

public:
    enum class Layout
    {
        TokenRefresh,
        Phone,
        Tablet,
        Desktop,
    };

    explicit HomePage(Key key, QWidget* parent = nullptr);

    /// Builds the layout again when the language or the theme changed since
    /// it was built (its pages set their colours and texts when built).
    void retranslate();

    /// The layout for a window size and whether a signed-in user lacks a token.
    static Layout layoutFor(const QSize& window, bool needTokenRefresh);
    Layout layoutKind() const { return m_layout; }
    QWidget* content() const { return m_content; }
    /// The rail of the tablet and desktop layouts, else null.
    PcLeftSide* rail() const { return m_rail; }
    MainRightContentDelegate* rightPane() const { return m_pane; }
    /// The 1-wide gap after the rail of the tablet layout, else null.
    QWidget* railGap() const { return m_gap; }

protected:
    EventHandlers initEventBus() override;
    void initState() override;

private:
    /// Builds the layout when it differs from the one shown (or always).
    void relayout(bool always);
    QWidget* build(Layout layout);

    Layout m_layout = Layout::Phone;
    QWidget* m_content = nullptr;
    PcLeftSide* m_rail = nullptr;
    MainRightContentDelegate* m_pane = nullptr;
    QWidget* m_gap = nullptr;
    QString m_builtLocale;
    bool m_builtDark = false;
};

} // namespace zv
