#pragma once

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace zv {

class ZVDialogButton;

/// What a text-field dialog shows and does beyond its title, initial text
/// and hint.
struct TextFieldAlertOptions
{
    /// A tap on the barrier closes the dialog.
    bool barrierDismissible = false;
    /// The confirm button's colour (the theme's secondary colour when none).
    std::optional<QColor> confirmColor{};
    /// Applied to the field the dialog builds (validators, length limits).
    std::function<void(QLineEdit*)> inputFormatters{};
    /// Confirm leaves the dialog open; the action decides when to close it.
    bool keepDialogIfConfirm = false;
    /// Input hints of the built field (Qt::ImhDigitsOnly for numbers).
    Qt::InputMethodHints keyboardType = Qt::ImhNone;
    std::optional<QString> message{};
    /// A field of the caller's (the dialog takes ownership); when given, the
    /// initial text and the formatters are not used.
    QLineEdit* textField = nullptr;
};

/// The body of the text-field dialog: the title (bold, centred) when given,
/// the message, the field, and a row of Cancel and Confirm. Cancel closes
/// the dialog. Confirm, or Enter in the field, closes it first unless
/// `keepDialogIfConfirm`, then passes the field's untrimmed text on.
class TextFieldAlertContent final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextFieldAlertContent)

public:
    TextFieldAlertContent(const std::optional<QString>& title, const QString& initialText,
                          const QString& hint, std::function<void(const QString&)> onConfirm,
                          TextFieldAlertOptions options, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* messageLabel() const { return m_message; }
    ZVDialogButton* cancelButton() const { return m_cancel; }
    ZVDialogButton* confirmButton() const { return m_confirm; }

    /// What Confirm and Enter do.
    void confirm();

private:
    QLineEdit* m_field = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_message = nullptr;
    ZVDialogButton* m_cancel = nullptr;
    ZVDialogButton* m_confirm = nullptr;
    std::function<void(const QString&)> m_onConfirm{};
    bool m_keepDialog = false;
};

} // namespace zv
