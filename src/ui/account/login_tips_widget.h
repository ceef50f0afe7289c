#pragma once

#include <QWidget>

class QAbstractButton;

namespace zv {

/// The invitation to sign in that signed-out screens show in place of their
/// data: a card with what an account brings (cloud sync, offline use,
/// assets, statistics), "Log in now" (opens the sign-in page), "Try it out"
/// (opens the bill editor) and the note that bills can be kept without an
/// account but are not synchronised.
class LoginTipsWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginTipsWidget)

public:
    explicit LoginTipsWidget(QWidget* parent = nullptr);

    QAbstractButton* loginButton() const { return m_login; }
    QAbstractButton* tryButton() const { return m_try; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_card = nullptr;
    QAbstractButton* m_login = nullptr;
    QAbstractButton* m_try = nullptr;
};

} // namespace zv
