#include "ui/security/auth_panel_code.h"

#include "core/local_auth_kit.h"
#include "i18n/s.h"
#include "ui/theme/theme_helper.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv {

AuthPanelCode::AuthPanelCode(bool withBio, std::function<void(bool)> onResult, QWidget* parent)
    : QWidget(parent), m_onResult(std::move(onResult))
{
    setFocusPolicy(Qt::StrongFocus);
    m_title = new QLabel(this);
    m_title->setAlignment(Qt::AlignCenter);
    m_dots = new QLabel(this);
    m_dots->setAlignment(Qt::AlignCenter);
    QFont dotsFont = m_dots->font();
    dotsFont.setPointSize(20);
    m_dots->setFont(dotsFont);

    auto* keys = new QGridLayout;
    keys->setSpacing(32);
    auto addKey = [&](const QString& label, int row, int col, std::function<void()> action) {
        auto* key = new QPushButton(label, this);
        key->setFixedSize(68, 68);
        key->setFocusPolicy(Qt::NoFocus);
        key->setProperty("outlined", true);
        key->setStyleSheet(QStringLiteral("QPushButton { border-radius: 34px; font-size: 24pt; }"));
        connect(key, &QPushButton::clicked, this, std::move(action));
        keys->addWidget(key, row, col);
    };
    for (int d = 1; d <= 9; ++d)
        addKey(QString::number(d), (d - 1) / 3, (d - 1) % 3, [this, d] { enterDigit(d); });
    addKey(QStringLiteral("0"), 3, 1, [this] { enterDigit(0); });
    addKey(QStringLiteral("⌫"), 3, 2, [this] { deleteDigit(); });
    if (withBio)
        addKey(QStringLiteral("☺"), 3, 0, [] {
            LocalAuthKit::showBioAuth({Qt::AlignBottom | Qt::AlignHCenter, {0, -30}});
        });

    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(m_title);
    layout->addWidget(m_dots);
    layout->addLayout(keys);
    layout->setAlignment(keys, Qt::AlignHCenter);
    layout->addSpacing(24);
    refresh();
}

void AuthPanelCode::enterDigit(int digit)
{
    if (digit < 0 || digit > 9 || m_typed.size() >= kCodeLength)
        return;
    m_typed.append(QChar(u'0' + digit));
    if (m_typed.size() == kCodeLength) {
        if (LocalAuthKit::checkSecurityCode(m_typed)) {
            refresh();
            if (m_onResult)
                m_onResult(true);
            return;
        }
        m_typed.clear();
        m_failed = true;
    }
    refresh();
}

void AuthPanelCode::deleteDigit()
{
    if (!m_typed.isEmpty())
        m_typed.chop(1);
    refresh();
}

QString AuthPanelCode::titleText() const
{
    return m_title->text();
}

void AuthPanelCode::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        deleteDigit();
        return;
    }
    const QString text = event->text();
    if (text.size() == 1 && text[0] >= u'0' && text[0] <= u'9') {
        enterDigit(text[0].unicode() - u'0');
        return;
    }
    QWidget::keyPressEvent(event);
}

void AuthPanelCode::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

void AuthPanelCode::refresh()
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    m_title->setText(m_failed ? S::security_code_verify_failed() : S::security_code_title());
    m_title->setStyleSheet(m_failed
                               ? QStringLiteral("color: %1; font-size: 14pt;").arg(theme.scheme.error.name())
                               : QStringLiteral("font-size: 14pt;"));
    QString dots;
    for (int i = 0; i < kCodeLength; ++i)
        dots += i < m_typed.size() ? QStringLiteral("● ") : QStringLiteral("○ ");
    m_dots->setText(dots.trimmed());
}

} // namespace zv
