#pragma once

#include <QFont>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace zv {

/// One text field of the card editor: its label over the text, filled in
/// the card colour, an underline in the plain, focused or error colour and
/// the error message under it. One line (`QLineEdit`) or, with
/// `multiLine`, a text of one to three lines.
class CardFormField final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardFormField)

public:
    static constexpr int kMaxLines = 3;

    CardFormField(const QString& label, const QString& hint, bool multiLine, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    void setHint(const QString& hint);
    QString label() const;
    QString hint() const;
    QString text() const;
    void setText(const QString& text);
    /// Shows the message under the field (and its error colours); none clears it.
    void setError(const std::optional<QString>& message);
    std::optional<QString> error() const;
    /// Keeps at most this many characters of a multi-line text (a line
    /// field takes `QLineEdit::setMaxLength`).
    void setMaxLength(int length);

    /// A one-line field whose text must show whole (a card number): a text
    /// wider than the field is drawn smaller, down to the money floor, rather
    /// than scrolled out of sight.
    void setShrinkToFit(bool on);

    /// Null for a multi-line field.
    QLineEdit* lineEdit() const { return m_line; }
    /// Null for a one-line field.
    QPlainTextEdit* textEdit() const { return m_text; }
    QWidget* editor() const;
    QLabel* errorLabel() const { return m_error; }

Q_SIGNALS:
    void textChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void fitLines();
    void fitLineText();

    QLabel* m_label = nullptr;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QLabel* m_error = nullptr;
    int m_maxLength = -1;
    bool m_shrink = false;
    /// The line field's own font, before any shrinking.
    QFont m_lineFont;
};

} // namespace zv
