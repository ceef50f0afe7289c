#pragma once

#include <QWidget>

namespace zv {

class CircleImage;
class ElidedLabel;
class PlainLabel;

/// The rail's user header: a blank 120 high while nobody is signed in;
/// otherwise, on the card colour, a circle avatar of radius 24 (decoded at
/// 48 times the pixel ratio), the name and the line of days since
/// registration. A tap opens the account page.
class LeftSideHeaderPC final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LeftSideHeaderPC)

public:
    static constexpr int kAvatarRadius = 24;
    static constexpr int kBlankHeight = 120;

    explicit LeftSideHeaderPC(QWidget* parent = nullptr);

    /// Null while nobody is signed in, as are the labels.
    CircleImage* avatar() const { return m_avatar; }
    ElidedLabel* nameLabel() const { return m_name; }
    PlainLabel* dayLabel() const { return m_days; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CircleImage* m_avatar = nullptr;
    ElidedLabel* m_name = nullptr;
    PlainLabel* m_days = nullptr;
};

} // namespace zv
