#pragma once

#include <QFont>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;

namespace zv {

/// A text field of the account forms: its label above, the outlined field
/// with its hint, and the refusal of the last check below it (in the error
/// colour; the field then shows its error border).
class AccountTextField final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccountTextField)

public:
    AccountTextField(const QString& label, const QString& hint, QWidget* parent = nullptr);

    QLineEdit* edit() const { return m_edit; }
    QLabel* label() const { return m_label; }
    QLabel* errorLabel() const { return m_error; }
    QString text() const;
    /// An obscured password field of at most 20 characters, without completion.
    void makePassword();
    /// Shows the refusal (none clears it).
    void setError(const std::optional<QString>& error);
    std::optional<QString> error() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// An empty field whose hint is wider than it shows the hint in a
    /// smaller font rather than cutting it (a password hint carries the
    /// length rule at its end); typed text keeps the field's own font.
    void fitHint();

    QLabel* m_label = nullptr;
    QLineEdit* m_edit = nullptr;
    QLabel* m_error = nullptr;
    QFont m_font;
};

} // namespace zv
