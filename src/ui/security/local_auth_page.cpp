/*
 * Picks the lock panel while the page is built and paints a solid background under it. The lock
 * type is read one time, so a later change does not swap the panel. The result callback moves into
 * the panel that is created, and results reach the caller without passing through the page.
 */
#include "ui/security/local_auth_page.h"

#include "core/local_auth_kit.h"
#include "ui/security/auth_panel_bio.h"
#include "ui/security/auth_panel_code.h"
#include "ui/theme/theme_helper.h"

#include <QPainter>
#include <QVBoxLayout>

namespace zv {

LocalAuthPage::LocalAuthPage(std::function<void(bool)> onResult, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LocalAuthPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const int type = LocalAuthKit::coverType();
    if (type == LocalAuthKit::Security_Protect_CODE || type == LocalAuthKit::Security_Protect_CODE_BIO) {
        m_codePanel = new AuthPanelCode(type == LocalAuthKit::Security_Protect_CODE_BIO, std::move(onResult), this);
        layout->addWidget(m_codePanel);
    } else if (type == LocalAuthKit::Security_Protect_BIO) {
        m_bioPanel = new AuthPanelBio(std::move(onResult), this);
        layout->addWidget(m_bioPanel);
    } else {
        // No panel takes onResult here, so it never runs and both accessors return null.
        layout->addStretch(1);
    }
}

void LocalAuthPage::paintEvent(QPaintEvent*)
{
    // Opaque: a lock hides what it locks, and no amount or name of the pages
    // beneath may show through it.
    QPainter p(this);
    QColor card = ThemeHelper::currentTheme().cardColor;
    card.setAlpha(255);
    p.fillRect(rect(), card);
}

} // namespace zv
