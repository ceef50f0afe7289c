#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;

namespace zv {

/// The search field of the bank chooser: a borderless field of at most 24
/// characters after a search icon, underlined 1 px in the accent colour
/// while it has the focus and 0.5 px in the divider colour otherwise.
///
/// 200 ms after each change, when the field is still there and its text
/// without outer blanks equals the changed text, that text goes to the
/// callback: a burst of keystrokes searches once, and a text with a blank at
/// either end searches nothing.
class SearchBankInputWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchBankInputWidget)

public:
    static constexpr int kMaxLength = 24;
    static constexpr int kWaitMs = 200;
    static constexpr int kIconSize = 28;

    explicit SearchBankInputWidget(std::function<void(const QString& text)> onSearch,
                                   QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_field; }
    /// The underline's height as drawn now.
    double underlineHeight() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void onChanged(const QString& text);

    std::function<void(const QString&)> m_onSearch;
    QLineEdit* m_field = nullptr;
    QLabel* m_icon = nullptr;
};

} // namespace zv
