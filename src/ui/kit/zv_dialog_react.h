#pragma once

#include <QColor>
#include <QMargins>
#include <QWidget>
#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;

namespace zv {

class ZVDialogButton;

/// The one dialog frame of the kit: a title, a message (text or view) and a
/// cancel and a confirm button, or a complete custom body (`content`), in
/// which case neither title nor buttons are drawn. Pressing a button closes
/// the dialog first and then runs its action.
///
/// A message taller than the room scrolls; buttons that do not fit side by
/// side stack. The body is at most 40% of the window wide and 75% of it high, then
/// padded by `contentPadding`; the dialog that shows it keeps `insetPadding`
/// from the window's edges. The dialog layer tells the body the window's
/// size (`setWindowSize`).
class ZVDialogReact final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZVDialogReact)

public:
    struct Params
    {
        /// A complete body; the dialog takes ownership.
        QWidget* content = nullptr;
        std::optional<QString> title{};
        /// The message as a view (wins over `message`); the dialog takes ownership.
        QWidget* messageWidget = nullptr;
        std::optional<QString> message{};
        std::optional<QString> confirmText{};
        std::optional<QString> cancelText{};
        std::optional<QColor> confirmColor{};
        std::function<void()> onConfirm{};
        std::function<void()> onCancel{};
        std::optional<QMargins> contentPadding{};
        bool withCancel = true;
        bool withConfirm = true;
        std::optional<QMargins> insetPadding{};
        /// The body takes the whole height it may have (a full-height sheet
        /// shown as a dialog), instead of its content's.
        bool fillHeight = false;
    };

    static constexpr int kCorner = 12;
    /// The narrowest a dialog gets, padding included, while the window allows.
    static constexpr int kMinDialogWidth = 280;

    explicit ZVDialogReact(Params params, QWidget* parent = nullptr);

    /// 24 all round on a small phone (width at most 375), else 40 left and
    /// right and 24 above and below.
    static QMargins defaultInsetPadding(const QSize& window);
    /// The largest body: 40% of the window's width and 75% of its height.
    static QSize bodyMaxSize(const QSize& window);
    static QMargins defaultContentPadding() { return {24, 20, 24, 20}; }

    QMargins insetPadding(const QSize& window) const;
    QMargins contentPadding() const { return m_contentPadding; }
    /// Applies the body limits of a window of this size.
    void setWindowSize(const QSize& window);
    /// The widest the dialog gets in the window last set, padding included.
    int maximumWidthInWindow() const;

    /// The limited box around the title, message and buttons (or the content).
    QWidget* body() const { return m_body; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* messageLabel() const { return m_message; }
    ZVDialogButton* cancelButton() const { return m_cancel; }
    ZVDialogButton* confirmButton() const { return m_confirm; }
    /// Whether the buttons are above one another (they do not fit side by side).
    bool buttonsStacked() const;

    /// The title of the kit's dialogs: bold, centred, wrapped, plain text.
    static QLabel* buildTitleLabel(const QString& text, QWidget* parent);
    /// The message of the kit's dialogs: the plain text style, wrapped, selectable.
    static QLabel* buildMessageLabel(const QString& text, QWidget* parent);

    /// The cancel button of the kit's dialogs, also used on its own: it
    /// closes the dialog around it (else the top one of its window), then
    /// runs `onTap`.
    static ZVDialogButton* buildCancelButton(QWidget* parent, std::function<void()> onTap = {},
                                             const std::optional<QString>& text = std::nullopt);

private:
    void build(Params& params);
    /// Closes the dialog or sheet around this body, then runs the action.
    void closeThen(const std::function<void()>& action);
    void arrangeButtons(int bodyWidth);

    QWidget* m_body = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_message = nullptr;
    ZVDialogButton* m_cancel = nullptr;
    ZVDialogButton* m_confirm = nullptr;
    QBoxLayout* m_buttons = nullptr;
    QMargins m_contentPadding;
    std::optional<QMargins> m_insetPadding;
    bool m_fillHeight = false;
};

} // namespace zv
