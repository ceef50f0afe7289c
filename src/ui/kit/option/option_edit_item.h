#pragma once

#include "ui/kit/card_decoration.h"
#include "ui/kit/option/tap_surface.h"

#include <QPointer>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace zv {

/// A form row with a title on the left and a borderless, right-aligned
/// field filling the rest. The row owns its field: callers read and set the
/// text through it. A money field takes an amount with 2 decimals; a length
/// limit above 0 caps the characters after that. A click on the row outside
/// the field gives the focus to `focusTarget` (usually field()) when it can
/// take it; without a target it leaves the focus alone.
class OptionEditItem final : public TapSurface
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OptionEditItem)

public:
    struct Options
    {
        QString subTitleText{};
        QString hintText{};
        QPointer<QWidget> focusTarget{};
        bool autoFocus = false;
        bool isEnabled = true;
        bool isMoney = false;
        /// 0 or less: no limit.
        int lengthLimit = -1;
        /// Below 1: one line; else the field grows up to this many lines.
        int maxLine = -1;
        /// Replaces the input hints the field would choose.
        std::optional<Qt::InputMethodHints> inputHints{};
        std::function<void(const QString&)> onFieldSubmitted{};
        bool withClearButton = false;
        std::function<void()> onClear{};
        /// Replaces the card-coloured background.
        std::optional<CardDecoration> bgDecoration{};
    };

    explicit OptionEditItem(const QString& title, QWidget* parent = nullptr);
    OptionEditItem(const QString& title, Options options, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    /// The field: a QLineEdit, or a QPlainTextEdit when more than one line is allowed.
    QWidget* field() const;
    /// Null when the field has more than one line.
    QLineEdit* lineEdit() const { return m_line; }
    /// Null when the field has one line.
    QPlainTextEdit* textEdit() const { return m_multi; }
    /// Null without a clear control.
    QToolButton* clearButton() const { return m_clear; }
    /// The most lines the field shows.
    int maxLines() const { return m_maxLines; }
    void setFocusTarget(QWidget* target) { m_options.focusTarget = target; }

    /// What the clear control does: empties the field, then calls onClear.
    void clear();

protected:
    void clickedWithoutTap() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLineField();
    void buildMultiLineField();
    void fitMultiLineHeight();
    void keepMultiLineRules();
    void submit();

    Options m_options;
    int m_maxLines = 1;
    QLabel* m_title = nullptr;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_multi = nullptr;
    QToolButton* m_clear = nullptr;
    QString m_acceptedText;
    bool m_focusedOnce = false;
};

} // namespace zv
