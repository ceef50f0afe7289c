/*
 * Builds one field of an account form: a wrapping label, a line edit and an error label under each
 * other in a column. The owner reads the text, checks it elsewhere and hands the refusal to
 * setError, which drives both the error label and the dynamic "error" property that styles the
 * edit. Separately, a text change, a resize or a polish of the edit leads to fitHint, which picks
 * the font from whether the field is empty.
 */
#include "ui/account/account_text_field.h"

#include "ui/account/account_form_rules.h"
#include "ui/kit/amount_fit.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QEvent>
#include <QLineEdit>
#include <QStyleOptionFrame>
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
    // The borders are the theme's of the moment: drawn anew after a change.
    new ThemeChangeWatcher(m_edit, [this, label, hint] { buildAccountInputDecoration(label, hint).applyTo(m_edit); });
    m_edit->setProperty("error", false);
    // Taken after the decoration is applied, and the base of each later fit. Fitting from the
    // edit's current font instead would shrink a shrunken font again and never grow back.
    m_font = m_edit->font();
    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::textChanged, this, &AccountTextField::fitHint);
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
    // Presence counts, not content: an empty string that is present still shows the label and the
    // error state.
    m_error->setVisible(error.has_value());
    m_edit->setProperty("error", error.has_value());
    // Qt evaluates property selectors of a style sheet when a widget is polished, so without this
    // pair the border would keep its former state.
    m_edit->style()->unpolish(m_edit);
    m_edit->style()->polish(m_edit);
}

bool AccountTextField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && (event->type() == QEvent::Resize || event->type() == QEvent::Polish))
        fitHint();
    return QWidget::eventFilter(watched, event);
}

void AccountTextField::fitHint()
{
    QFont font = m_font;
    if (m_edit->text().isEmpty() && !m_edit->placeholderText().isEmpty() && m_edit->width() > 0) {
        QStyleOptionFrame option;
        option.initFrom(m_edit);
        option.rect = m_edit->rect();
        option.lineWidth = m_edit->hasFrame() ? m_edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, m_edit)
                                              : 0;
        const QMargins margins = m_edit->textMargins();
        // The line edit keeps a further 2 px either side of its text.
        constexpr int kLineEditMargin = 2;
        // The width left for glyphs: contents of 200 px without text margins leave 200 - 2 * 2 =
        // 196.
        const int room = m_edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, m_edit).width() -
                         margins.left() - margins.right() - 2 * kLineEditMargin;
        font = AmountFit::fitted(m_font, m_edit->placeholderText(), room);
    }
    // Also ends the loop: a new font or minimum height can resize the edit, which comes back here
    // through eventFilter.
    if (font == m_edit->font())
        return;
    // A smaller hint must not make the empty field lower than a filled one.
    m_edit->setMinimumHeight(qMax(m_edit->minimumHeight(), m_edit->sizeHint().height()));
    m_edit->setFont(font);
}

std::optional<QString> AccountTextField::error() const
{
    // isHidden reports the explicit hide, so the refusal is readable even while the page itself is
    // not on screen.
    if (m_error->isHidden())
        return std::nullopt;
    return m_error->text();
}

} // namespace zv
