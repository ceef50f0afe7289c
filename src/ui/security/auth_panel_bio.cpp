/*
 * Builds the panel's column of tips and two text buttons and runs the biometric check, either once
 * by timer after the first show or on each click of the retry button. Both ways go through
 * startBioCheck(), which passes success and failure alike to the result callback.
 */
#include "ui/security/auth_panel_bio.h"

#include "core/local_auth_kit.h"
#include "i18n/s.h"
#include "ui/kit/plain_label.h"
#include "ui/security/local_auth_error_sheet.h"
#include "ui/theme/theme_helper.h"

#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

namespace {

const ToastGravity kBioPanelToast{Qt::AlignTop | Qt::AlignHCenter, {0, 75}};

QPushButton* bioTextButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 8px; color: %1; }")
                              .arg(ThemeHelper::currentTheme().scheme.secondary.name()));
    return button;
}

} // namespace

AuthPanelBio::AuthPanelBio(std::function<void(bool)> onResult, QWidget* parent)
    : QWidget(parent), m_onResult(std::move(onResult))
{
    setObjectName(QStringLiteral("AuthPanelBio"));
    auto* tips = new PlainLabel(S::auth_failed_tips(), this);
    tips->setAlignment(Qt::AlignCenter);
    tips->setWordWrap(true);
    QFont f = tips->font();
    f.setPointSize(15);
    tips->setFont(f);
    auto* retry = bioTextButton(S::auth_bio_retry(), QStringLiteral("auth_bio_retry"), this);
    connect(retry, &QPushButton::clicked, this, [this] { startBioCheck(); });
    auto* failed = bioTextButton(S::auth_failed(), QStringLiteral("auth_failed_link"), this);
    connect(failed, &QPushButton::clicked, this, [this] { LocalAuthErrorSheet::open(this); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    // Equal stretches above and below keep the group centred vertically.
    layout->addStretch(1);
    layout->addWidget(tips);
    layout->addSpacing(16);
    layout->addWidget(retry, 0, Qt::AlignHCenter);
    layout->addWidget(failed, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

void AuthPanelBio::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events can come again, for instance when the window is restored; the flag limits the
    // automatic check to the first one, and later checks need the retry button.
    if (m_scheduled)
        return;
    m_scheduled = true;
    // With the panel as context object, the timer's call is dropped if the panel is destroyed
    // during the delay.
    QTimer::singleShot(kBioDelayMs, this, [this] {
        if (isVisible())
            startBioCheck();
    });
}

void AuthPanelBio::startBioCheck()
{
    const bool verified = LocalAuthKit::verifyBio(kBioPanelToast);
    // The callback comes last, so no member is used after it.
    if (m_onResult)
        m_onResult(verified);
}

} // namespace zv
