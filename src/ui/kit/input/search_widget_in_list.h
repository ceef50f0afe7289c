#pragma once

#include <QMargins>
#include <QTimer>
#include <QWidget>
#include <functional>

class QFrame;
class QLineEdit;
class QLabel;
class QToolButton;

namespace zv {

/// The search field above a list. It reports its text through `onChanged`
/// 200 ms after the last change, when the field still holds that text, so a
/// burst of keystrokes reports once, with its final text. The clear control
/// (shown while there is text) empties the field and reports "" at once; a
/// report still waiting is then dropped.
///
/// Only the user's edits report: setText() fills the field without a report.
/// The field's colours follow a change of theme at once.
class SearchWidgetInList final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchWidgetInList)

public:
    static constexpr int kReportDelayMs = 200;

    struct Options
    {
        QString hintText{};
        /// Space around the field's card.
        QMargins margin{12, 12, 12, 12};
        /// The field's text at the start.
        QString text{};
    };

    explicit SearchWidgetInList(std::function<void(const QString&)> onChanged, QWidget* parent = nullptr);
    SearchWidgetInList(std::function<void(const QString&)> onChanged, Options options,
                       QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_field; }
    QString text() const;
    /// Fills the field as the caller's own change: no report.
    void setText(const QString& text);
    /// What the clear control does.
    void clear();
    bool isClearShown() const;

    /// Stretches the wait (tests whose keystrokes must stay well inside it).
    void setReportDelayMs(int ms) { m_delayMs = ms; }

private:
    void applyThemeColors();
    void onEdited(const QString& text);
    void reportPending();
    void setCurrent(const QString& text);

    std::function<void(const QString&)> m_onChanged;
    QFrame* m_card = nullptr;
    QLineEdit* m_field = nullptr;
    QLabel* m_searchIcon = nullptr;
    QToolButton* m_clear = nullptr;
    QString m_current;
    QString m_pending;
    QTimer m_wait;
    int m_delayMs = kReportDelayMs;
};

} // namespace zv
