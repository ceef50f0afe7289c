#pragma once

#include <QWidget>
#include <functional>

namespace zv {

/// One entry of the search page's filter bar: a centred label with a drop
/// arrow (up while open), in the secondary colour when open or highlighted.
/// A tap first takes the keyboard focus away, then runs `onTap`.
class SearchFilterButton final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchFilterButton)

public:
    static constexpr int kVerticalSpace = 6;

    SearchFilterButton(bool open, bool highlighted, const QString& label, std::function<void()> onTap,
                       QWidget* parent = nullptr);

    bool isOpen() const { return m_open; }
    bool isHighlighted() const { return m_highlighted; }
    QString label() const { return m_label; }
    QColor foreground() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QFont labelFont() const;

    bool m_open;
    bool m_highlighted;
    QString m_label;
    std::function<void()> m_onTap;
};

} // namespace zv
