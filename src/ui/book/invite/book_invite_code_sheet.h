#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>
#include <optional>

class QAbstractButton;
class QLabel;
class QStackedWidget;

namespace zv {

class ActivityIndicator;

/// The invitation code of a book, asked of the server each time the sheet
/// opens: a spinner while it loads, then the code (or "Load Error!" when the
/// server refused it) with a help icon that opens the shared-book guide,
/// the hint that a code lasts 5 minutes and "Click to Copy". A click
/// anywhere on the sheet but the help icon copies the code, when there is one.
class BookInviteCodeSheet final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookInviteCodeSheet)

public:
    /// Server calls end in a result, never an error: the code area loads, then shows.
    enum class Phase
    {
        Loading,
        Shown
    };

    explicit BookInviteCodeSheet(qint64 bookId, QWidget* parent = nullptr);

    /// Shows the sheet for the book over the window of `context`.
    static void show(QWidget* context, qint64 bookId);

    qint64 bookId() const { return m_bookId; }
    Phase phase() const { return m_phase; }
    /// The code to copy; none until one arrived.
    const std::optional<QString>& code() const { return m_code; }
    QLabel* codeLabel() const { return m_codeLabel; }
    QAbstractButton* helpButton() const { return m_help; }
    QAbstractButton* copyButton() const { return m_copy; }

    /// `_onClick`: copies the code, when there is one.
    void onClick();
    /// `_openGuide`: the shared-book guide.
    void openGuide();
    /// Shows an answer: the code, or none for a refusal ("Load Error!").
    void showCode(const std::optional<QString>& code);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QCoro::Task<void> load();
    /// The code's text style, or the refusal's in the error colour, in each theme.
    void styleCode();
    void paintHelpIcon();

    qint64 m_bookId;
    Phase m_phase = Phase::Loading;
    std::optional<QString> m_code;
    QStackedWidget* m_area = nullptr;
    ActivityIndicator* m_spinner = nullptr;
    QLabel* m_codeLabel = nullptr;
    QAbstractButton* m_help = nullptr;
    QAbstractButton* m_copy = nullptr;
};

} // namespace zv
