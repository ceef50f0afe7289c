#include "ui/account/account_text_field.h"

#include "ui/account/account_form_rules.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_helper.h"

#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace zv {

AccountTextField::AccountTextField(const QString& label, const QString& hint, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_label = new PlainLabel(label, this);
    m_label->setWordWrap(true);
    column->addWidget(m_label);
    m_edit = new QLineEdit(this);
    buildAccountInputDecoration(label, hint).applyTo(m_edit);
    m_edit->setProperty("error", false);
    column->addWidget(m_edit);
    m_error = new PlainLabel(QString(), this);
    m_error->setObjectName(QStringLiteral("fieldError"));
    m_error->setWordWrap(true);
    applyTextStyle(m_error, buildHintTextStyle(ThemeHelper::currentTheme().scheme.error));
    m_error->hide();
    column->addWidget(m_error);
}

QString AccountTextField::text() const
{
    return m_edit->text();
}

void AccountTextField::makePassword()
{
    m_edit->setEchoMode(QLineEdit::Password);
    m_edit->setMaxLength(AccountFormRules::kPasswordMaxLength);
    m_edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase |
                                Qt::ImhSensitiveData);
}

void AccountTextField::setError(const std::optional<QString>& error)
{
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    m_edit->setProperty("error", error.has_value());
    m_edit->style()->unpolish(m_edit);
    m_edit->style()->polish(m_edit);
}

std::optional<QString> AccountTextField::error() const
{
    if (m_error->isHidden())
        return std::nullopt;
    return m_error->text();
}

} // namespace zv
