#include "ui/security/local_auth_page.h"

#include "core/local_auth_kit.h"
#include "i18n/s.h"
#include "ui/security/auth_panel_code.h"
#include "ui/theme/theme_helper.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv {

LocalAuthPage::LocalAuthPage(std::function<void(bool)> onResult, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LocalAuthPage"));
    auto* layout = new QVBoxLayout(this);
    const int type = LocalAuthKit::coverType();
    if (type == LocalAuthKit::Security_Protect_CODE || type == LocalAuthKit::Security_Protect_CODE_BIO) {
        m_codePanel = new AuthPanelCode(type == LocalAuthKit::Security_Protect_CODE_BIO, onResult, this);
        layout->addWidget(m_codePanel);
    } else if (type == LocalAuthKit::Security_Protect_BIO) {
        auto* tips = new QLabel(S::auth_failed_tips(), this);
        tips->setAlignment(Qt::AlignCenter);
        auto* retry = new QPushButton(S::auth_bio_retry(), this);
        retry->setProperty("flat", true);
        connect(retry, &QPushButton::clicked, this,
                [onResult] { onResult(LocalAuthKit::showBioAuth() == 1); });
        layout->addStretch(1);
        layout->addWidget(tips);
        layout->addWidget(retry, 0, Qt::AlignHCenter);
        layout->addStretch(1);
    }
}

void LocalAuthPage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QColor card = ThemeHelper::currentTheme().cardColor;
    card.setAlphaF(0.9);
    p.fillRect(rect(), card);
}

} // namespace zv
