#pragma once

#include "model/book.h"
#include "model/book_member.h"

#include <QWidget>
#include <functional>

class QLabel;

namespace zv {

class CircleImage;
class ZVAlertButton;

/// A member row of a book's details: the circular avatar (48), the name in
/// bold with "Creator" under it for the book's owner, and on the right
/// "Remove" (the signed-in owner, on every other member) or "Quit" (the
/// signed-in member, on its own row) or nothing. The button hands the
/// member's user id to `onQuit`.
class BookMemberItemWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookMemberItemWidget)

public:
    static constexpr int kAvatar = 48;

    BookMemberItemWidget(const Book& book, BookMember member, std::function<void(const QString&)> onQuit,
                         QWidget* parent = nullptr);

    const BookMember& member() const { return m_member; }
    /// Null when the row has no button.
    ZVAlertButton* button() const { return m_button; }
    /// Null for anyone but the owner.
    QWidget* ownerLabel() const { return m_ownerLabel; }

    /// The button's text for this member: "Remove", "Quit" or none.
    static std::optional<QString> quitButtonText(const Book& book, const QString& memberId);
    /// "Creator" for the book's owner, "Member" for anyone else.
    static QString getMemberName(const Book& book, const QString& memberId);

private:
    BookMember m_member;
    QWidget* m_ownerLabel = nullptr;
    ZVAlertButton* m_button = nullptr;
};

} // namespace zv
