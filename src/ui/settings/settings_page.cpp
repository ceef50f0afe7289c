/*
 * Shows the settings in one of two layouts and swaps them when the window's size crosses the
 * desktop limit. The chosen pane id is kept in the page, not in the layout, and so outlives a
 * swap. On a change of language the page also leaves the id in a slot shared by all settings
 * pages, where a page newly placed in the same window picks it up.
 */
#include "ui/settings/settings_page.h"

#include "core/responsive.h"
#include "ui/goto/goto_pages.h"
#include "ui/kit/display/window_size_watcher.h"
#include "ui/kit/page_helpers.h"
#include "ui/namedpages/named_pages.h"
#include "ui/settings/settings_page_content.h"
#include "ui/settings/settings_page_pc_delegate.h"

#include "i18n/language_notifier.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

namespace {

/// A pane id handed from a settings page to the one its window builds in
/// its place while the language changes (the desktop home builds its
/// content again then). It lasts until the event loop turns.
struct PaneHandOver
{
    QPointer<QWidget> window;
    std::optional<QString> id;
};

PaneHandOver& paneHandOver()
{
    static PaneHandOver handOver;
    return handOver;
}

} // namespace

SettingsPage::SettingsPage(Key key, QWidget* parent) : BasePage(key, parent)
{
    setObjectName(QStringLiteral("SettingsPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The pane is taken before the layout is chosen, so a desktop layout built here finds the id
    // already set.
    new WindowSizeWatcher(this, [this] {
        takeHandedOverPane();
        relayout();
    });
    connect(&LanguageNotifier::instance(), &LanguageNotifier::languageChanged, this, [this] {
        // A page that is its own window has no surrounding window to build a successor, so it
        // hands nothing over.
        if (!m_paneId || window() == this)
            return;
        paneHandOver() = {window(), m_paneId};
        QTimer::singleShot(0, [] { paneHandOver() = {}; });
    });
    relayout();
}

void SettingsPage::takeHandedOverPane()
{
    PaneHandOver& handOver = paneHandOver();
    if (m_paneId || !handOver.id || !handOver.window || handOver.window != window())
        return;
    // The id is copied out before the slot behind the reference is emptied, and the slot is
    // emptied before the signal goes out, so the id is taken once.
    const std::optional<QString> id = handOver.id;
    handOver = {};
    setPaneId(id);
}

SettingsPage::~SettingsPage() = default;

void SettingsPage::registerPages()
{
    NamedPages::setBuilder(PageNames::kSettings,
                           [](const QVariantMap&) -> QWidget* { return BasePage::create<SettingsPage>(); });
    GotoPages::setOpener(GotoPage::Settings, [](QWidget* context, const GotoPageArgs&) {
        gotoPage(context, BasePage::create<SettingsPage>());
    });
}

void SettingsPage::setPaneId(const std::optional<QString>& id)
{
    if (m_paneId == id)
        return;
    m_paneId = id;
    Q_EMIT paneIdChanged(m_paneId);
}

SettingsPageContent* SettingsPage::content() const
{
    return m_desktop ? m_desktop->content() : m_mobile;
}

void SettingsPage::relayout()
{
    // The whole window counts, not this page, which may fill only a part of it.
    const bool desktop = Responsive::isDesktop(QSizeF(window()->size()));
    // The stored value is empty at first, so the first call builds a layout in either case.
    if (m_builtDesktop == desktop)
        return;
    m_builtDesktop = desktop;
    if (m_body) {
        // The old layout may hold the control whose action led here.
        m_body->hide();
        layout()->removeWidget(m_body);
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    m_mobile = nullptr;
    m_desktop = nullptr;
    if (desktop) {
        m_desktop = new SettingsPagePCDelegate(this, this);
        m_body = m_desktop;
    } else {
        m_mobile = new SettingsPageContent(false, {}, this);
        m_body = m_mobile;
    }
    layout()->addWidget(m_body);
    m_body->show();
}

} // namespace zv
