#pragma once

#include "model/user.h"

#include <QWidget>
#include <optional>

namespace zv {

class CircleImage;
class ElidedLabel;
class PlainLabel;

/// The drawer's user header: a circle avatar of radius 32 on light grey
/// (the user's picture, decoded at 64 times the pixel ratio; empty while
/// nobody is signed in), the trimmed name or "Not Logged In", and the line
/// of days since registration (empty while nobody is signed in). A tap opens
/// the account page when signed in, else the login page.
class LeftSideHeaderMobile final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LeftSideHeaderMobile)

public:
    static constexpr int kAvatarRadius = 32;

    explicit LeftSideHeaderMobile(QWidget* parent = nullptr);

    CircleImage* avatar() const { return m_avatar; }
    ElidedLabel* nameLabel() const { return m_name; }
    PlainLabel* dayLabel() const { return m_days; }
    /// The call to log in, shown only while nobody is signed in.
    PlainLabel* loginLabel() const { return m_login; }

    /// "Have used for N day(s)" for the user; empty for none.
    static QString dayLine(std::optional<User> user);
    /// The shown name: the trimmed name of the user.
    static QString nameOf(const User& user);
    /// Opens the account page for a signed-in user, else the login page.
    static void openAccount(QWidget* context, bool allowLogin);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CircleImage* m_avatar = nullptr;
    ElidedLabel* m_name = nullptr;
    PlainLabel* m_days = nullptr;
    PlainLabel* m_login = nullptr;
};

} // namespace zv
