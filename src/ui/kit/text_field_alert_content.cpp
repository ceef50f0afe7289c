/*
 * Lays out the body of a text-entry dialog and sends both the confirm button and the field's Enter
 * key through one method. That method reads the text, closes the enclosing overlay unless the
 * dialog is to stay, then passes the text to the stored callback. The cancel button just closes
 * the overlay. Both look the overlay up from this widget when pressed, so the body can be built
 * before it is placed in one.
 */
#include "ui/kit/text_field_alert_content.h"

#include "i18n/s.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/kit/zv_dialog_react.h"
#include "ui/theme/colors.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace zv {

TextFieldAlertContent::TextFieldAlertContent(const std::optional<QString>& title, const QString& initialText,
                                             const QString& hint,
                                             std::function<void(const QString&)> onConfirm,
                                             TextFieldAlertOptions options, QWidget* parent)
    : QWidget(parent), m_onConfirm(std::move(onConfirm)), m_keepDialog(options.keepDialogIfConfirm)
{
    setObjectName(QStringLiteral("TextFieldAlertContent"));
    const ThemeData& t = ThemeHelper::currentTheme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);

    if (title) {
        m_title = ZVDialogReact::buildTitleLabel(*title, this);
        column->addWidget(m_title);
    }
    if (options.message) {
        m_message = ZVDialogReact::buildMessageLabel(*options.message, this);
        column->addWidget(m_message);
    }

    // A caller's field is taken as it comes: the hint, the centring and the input hints are also
    // set just on a field built here.
    if (options.textField) {
        m_field = options.textField;
        m_field->setParent(this);
    } else {
        m_field = new QLineEdit(initialText, this);
        m_field->setPlaceholderText(hint);
        m_field->setAlignment(Qt::AlignCenter);
        m_field->setInputMethodHints(options.keyboardType);
        if (options.inputFormatters)
            options.inputFormatters(m_field);
    }
    // From here on both kinds of field are treated alike, with the same name and the same Enter
    // handling.
    m_field->setObjectName(QStringLiteral("dialogField"));
    column->addWidget(m_field);
    connect(m_field, &QLineEdit::returnPressed, this, &TextFieldAlertContent::confirm);

    column->addSpacing(12);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    column->addLayout(row);
    m_cancel = new ZVDialogButton(
        S::common_cancel(), withOpacity(t.hintColor, 0.15), t.hintColor,
        [this] {
            if (ModalOverlay* overlay = ModalOverlay::enclosing(this))
                overlay->close();
        },
        this);
    m_cancel->setObjectName(QStringLiteral("dialogCancel"));
    m_confirm = new ZVDialogButton(
        S::common_confirm(), options.confirmColor.value_or(t.scheme.secondary), t.scheme.onSecondary,
        [this] { confirm(); }, this);
    m_confirm->setObjectName(QStringLiteral("dialogConfirm"));
    row->addWidget(m_cancel, 1);
    row->addWidget(m_confirm, 1);
    m_field->setFocus();
}

void TextFieldAlertContent::confirm()
{
    // Read before the overlay closes, so the callback gets the text as it was at the press.
    const QString text = m_field->text();
    // An open overlay is closed and the callback runs; a closed one ends the call; with no overlay
    // around the body the callback runs alone. When the dialog is kept, this block is skipped and
    // each press runs the callback again.
    if (!m_keepDialog) {
        if (ModalOverlay* overlay = ModalOverlay::enclosing(this); overlay && !overlay->isClosed())
            overlay->close();
        else if (overlay)
            return; // closed already: a second Enter must not confirm twice
    }
    if (m_onConfirm)
        m_onConfirm(text);
}

} // namespace zv
