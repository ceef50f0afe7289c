#pragma once

#include "ui/kit/base_page.h"

namespace zv {

class ProcessButton;

/// Deletes an account of a social platform after a fresh authorisation at
/// that platform: Weibo and QQ through the platform's sign-in kit, whose
/// user id and access token go with the request (and nowhere else);
/// WeChat and Apple ID accounts only learn by toast where this works.
class DeleteAccountByAuth final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DeleteAccountByAuth)

public:
    explicit DeleteAccountByAuth(Key key, QWidget* parent = nullptr);

    /// Null when nobody is signed in.
    ProcessButton* deleteButton() const { return m_delete; }
    bool isDeleting() const { return m_deleting; }
    /// The paragraph above the button (empty when nobody is signed in).
    QString tipsText() const { return m_tips; }

    /// "Start Authorization and Cancelation".
    void startDelete();

private:
    QCoro::Task<void> authorize(int platform, QString platformName);
    QCoro::Task<void> deleteAccount(int platform, QString platformUserId, QString accessToken);
    void setDeleting(bool deleting);

    bool m_deleting = false;
    bool m_authorizing = false;
    QString m_tips;
    ProcessButton* m_delete = nullptr;
};

} // namespace zv
