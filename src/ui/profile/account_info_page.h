#pragma once

#include "ui/kit/base_page.h"

class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace zv {

class AccountInfoState;
class AvatarChangeWidget;
class OptionItem;

/// The profile of the signed-in user: avatar, nickname, registration date,
/// sign-in account, the bound phone number and e-mail address, the device
/// list, sign-out and the start of the account's deletion. A placeholder
/// shows for the first 250 ms and whenever nobody is signed in; the page
/// closes itself once nobody is signed in ("account.change" or
/// "account.refresh"). An avatar chosen here reaches the server once, when
/// the page is left.
class AccountInfoPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccountInfoPage)

public:
    static constexpr int kReadyDelayMs = 250;

    explicit AccountInfoPage(Key key, QWidget* parent = nullptr);
    ~AccountInfoPage() override;

    /// Registers the page's builder under its name.
    static void registerPage();

    AccountInfoState* state() const { return m_state; }
    bool showsContent() const;
    AvatarChangeWidget* avatar() const { return m_avatar; }
    /// The row of a title (nickname, bind rows, device list, log out); null when absent.
    OptionItem* rowTitled(const QString& title) const;
    QAbstractScrollArea* primaryScrollArea() const override;

    // The row actions.
    void editNickname();
    void tapBind(int kind);
    void openDevices();
    void confirmLogout();
    void confirmDelete();

protected:
    EventHandlers initEventBus() override;
    void initState() override;

private:
    void rebuild();
    QCoro::Task<void> sendName();
    QCoro::Task<void> runLogout();
    QWidget* buildRows();

    AccountInfoState* m_state = nullptr;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_placeholder = nullptr;
    QWidget* m_content = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_column = nullptr;
    AvatarChangeWidget* m_avatar = nullptr;
    QWidget* m_rows = nullptr;
};

} // namespace zv
