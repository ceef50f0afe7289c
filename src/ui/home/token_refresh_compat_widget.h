#pragma once

#include <QWidget>

namespace zv {

class ZVButtonCommon;

/// What the home page shows instead of everything else while a signed-in
/// user holds no login token: a title, an explanation and a button that
/// signs out and opens the login page.
class TokenRefreshCompatWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TokenRefreshCompatWidget)

public:
    explicit TokenRefreshCompatWidget(QWidget* parent = nullptr);

    ZVButtonCommon* button() const { return m_button; }

private:
    void logoutAndLogin();

    ZVButtonCommon* m_button = nullptr;
};

} // namespace zv
