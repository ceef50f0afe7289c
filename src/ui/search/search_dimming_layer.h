#pragma once

#include <QWidget>
#include <functional>

class QVariantAnimation;

namespace zv {

/// The shade over the search results while a filter panel is open: black at
/// 20 %, fading in and out over 250 ms. Only while shown as open does it
/// take taps, which it hands to `onTap`.
class SearchDimmingLayer final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchDimmingLayer)

public:
    static constexpr int kFadeMs = 250;
    static constexpr double kOpacity = 0.2;

    SearchDimmingLayer(std::function<void()> onTap, QWidget* parent = nullptr);

    void setOpen(bool open);
    bool isOpen() const { return m_open; }
    /// The current share of the full shade, 0 to 1.
    double level() const { return m_level; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_onTap;
    QVariantAnimation* m_fade = nullptr;
    double m_level = 0;
    bool m_open = false;
};

} // namespace zv
