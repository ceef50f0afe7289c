#pragma once

#include "ui/kit/base_page.h"

#include <optional>

namespace zv {

class SettingsPageContent;
class SettingsPagePCDelegate;

/// The settings page the rest of the application opens (the named page
/// "SettingsPage", the link router's settings page): the settings list on
/// phone and tablet windows, the list beside the chosen settings page on a
/// desktop window (`SettingsPagePCDelegate`).
///
/// The page holds the id of that right pane (`settingPageIndexProvider`).
/// It lives and dies with the page, so a reopened page or another window
/// starts with the list alone. A change of language keeps it: the page
/// keeps itself, and a page its window builds anew during the change (the
/// desktop home does) takes the pane of the page it replaces.
class SettingsPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsPage)

public:
    explicit SettingsPage(Key key, QWidget* parent = nullptr);
    ~SettingsPage() override;

    static void registerPages();

    /// The right pane's id; none while no settings page is chosen.
    const std::optional<QString>& paneId() const { return m_paneId; }
    void setPaneId(const std::optional<QString>& id);

    /// Whether the two-pane layout is shown.
    bool isDesktopLayout() const { return m_desktop != nullptr; }
    /// The list shown now (the left pane on the desktop).
    SettingsPageContent* content() const;
    /// Null unless the two-pane layout is shown.
    SettingsPagePCDelegate* desktop() const { return m_desktop; }

Q_SIGNALS:
    void paneIdChanged(const std::optional<QString>& id);

private:
    void relayout();
    /// Takes the pane of the page this one replaces in its window during a
    /// change of language.
    void takeHandedOverPane();

    std::optional<QString> m_paneId;
    std::optional<bool> m_builtDesktop;
    QWidget* m_body = nullptr;
    SettingsPageContent* m_mobile = nullptr;
    SettingsPagePCDelegate* m_desktop = nullptr;
};

} // namespace zv
