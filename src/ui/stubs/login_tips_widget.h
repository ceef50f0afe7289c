#pragma once

#include <QWidget>

class QAbstractButton;

namespace zv {

/// The invitation to sign in that signed-out screens show in place of their
/// data: what an account brings, and a button that opens the login page.
class LoginTipsWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginTipsWidget)

public:
    explicit LoginTipsWidget(QWidget* parent = nullptr);

    QAbstractButton* loginButton() const { return m_login; }

private:
    QAbstractButton* m_login = nullptr;
};

} // namespace zv
