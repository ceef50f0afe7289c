/*
 * Lays the settings list beside the page chosen from it. A tapped row reaches the settings page
 * through setPaneId, and the page's paneIdChanged signal then brings the id to showPane, so the
 * settings page holds the choice and this widget follows it. The list is made once, while the
 * right page is built afresh for each id it is given.
 */
#include "ui/settings/settings_page_pc_delegate.h"

#include "net/book_manager.h"
#include "ui/category/category_manage_page.h"
#include "ui/currency/currency_manage_page.h"
#include "ui/export/export_page.h"
#include "ui/import/import_page.h"
#include "ui/kit/base_page.h"
#include "ui/namedpages/named_pages.h"
#include "ui/profile/cross_platform_page.h"
#include "ui/settings/labs_page.h"
#include "ui/settings/settings_page.h"
#include "ui/settings/settings_page_content.h"

#include <QHBoxLayout>
#include <QPointer>

namespace zv {

SettingsPagePCDelegate::SettingsPagePCDelegate(SettingsPage* page, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SettingsPagePCDelegate"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The list keeps this callback, so it holds a guarded pointer and a row chosen after the page
    // is gone does nothing.
    QPointer<SettingsPage> owner(page);
    m_content = new SettingsPageContent(
        true,
        [owner](const QString& id) {
            if (owner)
                owner->setPaneId(id);
        },
        this);
    row->addWidget(m_content, kListStretch);
    connect(page, &SettingsPage::paneIdChanged, this, &SettingsPagePCDelegate::showPane);
    // The signal reports later changes only; a pane chosen before this widget existed is shown
    // here.
    showPane(page->paneId());
}

QWidget* SettingsPagePCDelegate::_getRight(const QString& paneId)
{
    if (paneId == QLatin1String("import"))
        return BasePage::create<ImportPage>();
    if (paneId == QLatin1String("export"))
        return BasePage::create<ExportPage>();
    if (paneId == QLatin1String("clear_book"))
        return NamedPages::build(PageNames::kClearBook);
    if (paneId == QLatin1String("category"))
        return BasePage::create<CategoryManagePage>(BookManager::instance().currentBook(),
                                                    CategoryManagePage::kSpendTab);
    if (paneId == QLatin1String("currency"))
        return BasePage::create<CurrencyManagePage>();
    if (paneId == QLatin1String("lab"))
        return BasePage::create<LabsPage>();
    if (paneId == QLatin1String("feedback"))
        return NamedPages::build(PageNames::kGuideHome);
    return BasePage::create<CrossPlatformPage>();
}

void SettingsPagePCDelegate::showPane(const std::optional<QString>& id)
{
    if (m_pane) {
        // The old page may hold the control whose action chose the new one.
        m_pane->hide();
        layout()->removeWidget(m_pane);
        m_pane->setParent(nullptr);
        m_pane->deleteLater();
        m_pane = nullptr;
    }
    // With no id the old page is already gone and the list is the only item left in the layout.
    if (!id)
        return;
    m_pane = _getRight(*id);
    m_pane->setParent(this);
    m_pane->setObjectName(m_pane->objectName().isEmpty() ? QStringLiteral("settingsPane")
                                                         : m_pane->objectName());
    // The cast gives access to the stretch argument, which QLayout lacks; it relies on the
    // constructor having installed a QHBoxLayout.
    static_cast<QHBoxLayout*>(layout())->addWidget(m_pane, kPaneStretch);
    // Changing a widget's parent hides it, so it is shown explicitly.
    m_pane->show();
}

} // namespace zv
