#pragma once

#include "model/book_member.h"

#include <QWidget>
#include <functional>

namespace zv {

class NetworkImageWrapper;

/// A member cell of the member choosers: a circular avatar (64 by 64, or the
/// cell's width when narrower) on light grey, covered when selected by a
/// dark translucent circle with a white check, and 2 pixels below it the
/// member's name in bold small text, cut with an ellipsis. Only http and
/// https avatars are loaded, through the image cache. A tap, Enter or
/// Space runs `onTap`.
class BookMemberForChoose final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookMemberForChoose)

public:
    static constexpr int kAvatar = 64;
    static constexpr QRgb kAvatarBackground = 0xFFE0E0E0;
    static constexpr int kOverlayAlpha = 160;

    BookMemberForChoose(BookMember member, bool selected, std::function<void(const BookMember&)> onTap,
                        QWidget* parent = nullptr);

    const BookMember& member() const { return m_member; }
    bool isSelected() const { return m_selected; }
    /// The avatar's side at the current width.
    int avatarSize() const;
    QRect avatarRect() const;
    /// The name as drawn: on two lines ("\n") where the cell has the
    /// height, the rest elided to the cell's width.
    QString shownName() const;
    /// Whether an avatar address is loaded at all.
    bool loadsAvatar() const { return m_image != nullptr; }
    void tap();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QFont nameFont() const;

    BookMember m_member;
    bool m_selected;
    std::function<void(const BookMember&)> m_onTap;
    NetworkImageWrapper* m_image = nullptr;
    QWidget* m_overlay = nullptr;
};

} // namespace zv
