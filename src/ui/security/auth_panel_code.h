#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;

namespace zv {

/// The code panel of the lock page: four digits typed on its keypad or the
/// keyboard, checked with LocalAuthKit as soon as the fourth arrives. A
/// match calls the result callback with true; a mismatch clears the digits
/// and shows the failure line until the panel goes.
class AuthPanelCode final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AuthPanelCode)

public:
    AuthPanelCode(bool withBio, std::function<void(bool)> onResult, QWidget* parent = nullptr);

    static constexpr int kCodeLength = 4;

    void enterDigit(int digit);
    void deleteDigit();

    int typedCount() const { return int(m_typed.size()); }
    bool failed() const { return m_failed; }
    QString titleText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    std::function<void(bool)> m_onResult;
    QString m_typed;
    bool m_failed = false;
    QLabel* m_title = nullptr;
    QLabel* m_dots = nullptr;
};

} // namespace zv
