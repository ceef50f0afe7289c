#pragma once

#include "ui/kit/kit_icon.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;

namespace zv {

/// The page header of the kit, 56 high and flat. In front of the title sits
/// the close control (when `closeIcon` is given; it closes the sheet around
/// the bar or pops its page), else `leading`, else, with `autoLeading`, a
/// back control while the page can go back. The actions follow the title.
/// A title too long for its room shrinks (to 3/4 at the most) before it is
/// cut. In the light theme a 0.5 line in the divider colour runs under it.
/// The title and the bar's own back and close controls take the colours of
/// a new theme at once, and so do a given background and icon colour that
/// are theme colours (a page's or card's background, a text colour); other
/// given colours stay.
/// With `tapScrollToTop` a tap on the bar outside its controls scrolls the
/// page's main list to the top and then calls `onTap`; otherwise such a tap
/// only calls `onTap`.
class ZVAppBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZVAppBar)

public:
    static constexpr int kHeight = 56;

    struct Params
    {
        std::optional<QString> title{};
        /// Shown in place of the title; the bar takes ownership.
        QWidget* titleWidget = nullptr;
        /// The bar takes ownership.
        QWidget* leading = nullptr;
        std::optional<KitIcon::Kind> closeIcon{};
        bool autoLeading = true;
        /// The bar takes ownership.
        QList<QWidget*> actions{};
        /// The theme's surface colour when none.
        std::optional<QColor> backgroundColor{};
        /// Colour of the bar's icons; the app bar's text colour when none.
        std::optional<QColor> iconColor{};
        bool withDivider = true;
        bool centerTitle = false;
        bool tapScrollToTop = false;
        std::function<void()> onTap{};
        /// Make the actions and the title view with the bar as their parent,
        /// instead of `actions` and `titleWidget`: a finished tree moved into
        /// the bar is styled and polished a second time. The actions are made
        /// first and the title after the control in front, the order in
        /// which given ones join the bar, so the focus order is the same.
        std::function<QList<QWidget*>(QWidget* bar)> makeActions{};
        std::function<QWidget*(QWidget* bar)> makeTitle{};
    };

    explicit ZVAppBar(Params params, QWidget* parent = nullptr);

    /// The one-line title label; null when a title view was given.
    QLabel* titleLabel() const { return m_titleLabel; }
    QWidget* titleWidget() const { return m_title; }
    /// The control in front of the title (close, leading or back); null for none.
    QWidget* leadingWidget() const;
    QAbstractButton* backButton() const { return m_back; }
    QAbstractButton* closeButton() const { return m_close; }
    QList<QWidget*> actions() const { return m_actions; }
    bool showsDivider() const;
    QColor backgroundColor() const;
    QColor iconColor() const;
    /// Whether a tap on the bar does anything.
    bool isClickable() const { return m_params.tapScrollToTop || bool(m_params.onTap); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateBack();
    void handleTap();

    Params m_params;
    QHBoxLayout* m_row = nullptr;
    QWidget* m_title = nullptr;
    QLabel* m_titleLabel = nullptr;
    QPointer<QAbstractButton> m_back;
    QPointer<QAbstractButton> m_close;
    QWidget* m_leading = nullptr;
    QWidget* m_leadingGap = nullptr;
    QList<QWidget*> m_actions;
};

} // namespace zv
