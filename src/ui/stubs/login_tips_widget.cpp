/*
 * Builds a static column of two tips, a login button and a closing note. The texts are read once,
 * in the constructor, and the widgets are children of this one, so they are deleted with it.
 */
#include "ui/stubs/login_tips_widget.h"

#include "i18n/s.h"
#include "ui/stubs/named_pages.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv {

LoginTipsWidget::LoginTipsWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LoginTipsWidget"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    // Together with the stretch at the end this keeps the column vertically centred when there is
    // spare height.
    column->addStretch(1);
    const std::pair<QString, QString> tips[] = {
        {S::login_tip_cloud(), S::login_tip_cloud_hint()},
        {S::login_tip_offline(), S::login_tip_offline_hint()},
    };
    for (const auto& [title, hint] : tips) {
        auto* head = new QLabel(title, this);
        // Starts from the label's own font, so only the weight changes and family and size stay.
        QFont bold = head->font();
        bold.setBold(true);
        head->setFont(bold);
        head->setAlignment(Qt::AlignHCenter);
        auto* text = new QLabel(hint, this);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignHCenter);
        column->addWidget(head);
        column->addWidget(text);
    }
    auto* login = new QPushButton(S::login_tip_now(), this);
    login->setObjectName(QStringLiteral("LoginTipsLoginButton"));
    login->setCursor(Qt::PointingHandCursor);
    // The page is opened by name with this widget as the context; the connection ends when the
    // widget is destroyed.
    connect(login, &QPushButton::clicked, this, [this] { NamedPages::open(this, PageNames::kLogin); });
    m_login = login;
    column->addWidget(login, 0, Qt::AlignHCenter);
    auto* note = new QLabel(S::login_tip_without_login_hint(), this);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignHCenter);
    column->addWidget(note);
    column->addStretch(1);
}

} // namespace zv
