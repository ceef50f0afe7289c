#pragma once

#include <QAbstractButton>
#include <QString>
#include <functional>

namespace zv {

/// One navigation item, in the rail form (a rounded card with a 14-wide
/// icon, an 8 gap and the title; selected: the accent colour at 10% behind
/// an accent icon and title) or the drawer form (a list row with an 18-wide
/// icon in the hint colour; selected: an accent title and an accent hover
/// at 12%, else the usual hover). The icon is an "assets/…" picture, drawn
/// as a vector image when the path ends with ".svg". A tap passes the key to
/// the callback.
class LeftSideItemWidget final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LeftSideItemWidget)

public:
    using OnTap = std::function<void(const QString& key)>;

    static constexpr int kRailIconSize = 14;
    static constexpr int kDrawerIconSize = 18;

    LeftSideItemWidget(const QString& title, const QString& key, bool selected, bool drawer,
                       const QString& iconPath, OnTap onTap, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    QString key() const { return m_key; }
    bool isSelected() const { return m_selected; }
    /// Shows the item selected or not (the views that watch the selected key).
    void setSelected(bool selected);
    bool isDrawer() const { return m_drawer; }
    QString iconPath() const { return m_iconPath; }
    /// The drawer's icons are 18; the rail's at least 14 and as tall as its
    /// title's letters, so a larger font does not leave them looking like dots.
    int iconSize() const;
    /// What the item is painted with now: background (transparent for none),
    /// icon and title colours.
    QColor backgroundColor() const;
    QColor iconColor() const;
    QColor titleColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPixmap icon() const;

    QString m_title;
    QString m_key;
    bool m_selected;
    bool m_drawer;
    QString m_iconPath;
    OnTap m_onTap;
    bool m_hovered = false;
};

} // namespace zv
