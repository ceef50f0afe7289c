#pragma once

#include "ui/kit/corner_radii.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QScrollArea;
class QStackedLayout;

namespace zv {

class SettingsPageState;
class ZVAppBar;
class ZVListTile;

/// The settings list: the cross-platform card, then the feature switches,
/// the data pages (categories, import, export, clearing), the preferences,
/// the lock, help and version, labs and the language, in cards of rows
/// whose corners follow the rows shown. Rows that need an account are left
/// out while nobody is signed in.
///
/// As the left pane of the desktop settings (`inDesktopPane`) a destination
/// row names its pane through `selectPane` instead of pushing its page.
/// Until its state has read the stored values (250 ms after it was made)
/// the list is a titled placeholder.
class SettingsPageContent final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsPageContent)

public:
    using SelectPane = std::function<void(const QString& paneId)>;

    explicit SettingsPageContent(bool inDesktopPane, SelectPane selectPane = {}, QWidget* parent = nullptr);
    ~SettingsPageContent() override;

    bool inDesktopPane() const { return m_inDesktopPane; }
    SettingsPageState* state() const { return m_state; }
    /// The list after loading; null before.
    QWidget* listView() const;
    QScrollArea* scrollArea() const { return m_scroll; }
    ZVAppBar* appBar() const { return m_appBar; }

    /// The shown rows by their icon id ("setting_theme" …; the base
    /// currency row is "base_currency"), in order.
    QStringList shownRows() const;
    /// A shown row by its id; null when not shown (or not a list tile).
    ZVListTile* row(const QString& id) const;
    /// The ids of the shown groups' rows, one list per card.
    QList<QStringList> shownGroups() const;
    /// The line under the list ("DeviceInfo …").
    QString deviceInfoLine() const;
    /// "logic=WxH pixel=WxH" for this window.
    QString getDeviceInfo() const;
    static QString deviceInfoFor(double width, double height, double ratio);
    std::optional<QString> versionText() const { return m_version; }

    // What the rows do.
    void showThemeOption();
    void switchMoneyColor();
    void gotoLanguageSettings();
    void showSecurityProtectSheet();
    void openCategories();
    void openImport();
    void openExport();
    void openClearBook();
    void openCurrency();
    void openLabs();
    void openUserGuide();
    void openVersionHistory();
    void copyDeviceInfo();
    /// Builds the rows again now (normally deferred to the event loop).
    void rebuildNow();

private:
    /// One row to show: its id and how it is built with the corners it gets.
    struct Row
    {
        QString id;
        std::function<QWidget*(const CornerRadii& shape, bool last)> build;
    };

    void scheduleRebuild();
    void startLoading();
    void loadVersion();
    QWidget* buildList();
    QList<QList<Row>> rowsToShow();
    void open(const QString& paneId, const std::function<void()>& push);

    bool m_inDesktopPane;
    SelectPane m_selectPane;
    SettingsPageState* m_state;
    std::optional<QString> m_version;
    bool m_versionLoading = false;
    bool m_rebuildPending = false;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_placeholder = nullptr;
    QWidget* m_page = nullptr;
    ZVAppBar* m_appBar = nullptr;
    QScrollArea* m_scroll = nullptr;
    QStringList m_shown;
    QList<QStringList> m_groups;
    QPointer<QWidget> m_deviceInfo;
};

} // namespace zv
