/*
 * Builds a row with a title, an optional subtitle, a right-aligned edit field and an optional
 * clear button. The line limit picks the field once, in the constructor: a QLineEdit for one line,
 * a plain-text editor for more. Exactly one of m_line and m_multi is therefore set, and the
 * methods that read or write the text branch on that. The single-line field limits its input as it
 * is typed, while the multi-line one corrects its text after each change and then refits its
 * height.
 */
#include "ui/kit/option/option_edit_item.h"

#include "ui/kit/display/svg_picture.h"
#include "ui/kit/input/money_input.h"
#include "ui/kit/input/precision_limit_formatter.h"
#include "ui/kit/kit_styles.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace zv {

namespace {

/// A plain-text field whose placeholder sits where its right-aligned text
/// will start (the base class always draws it on the left).
class RightAlignedTextEdit final : public QPlainTextEdit
{
public:
    // The hint stays in this class and is not set as the base's placeholder, or it would be drawn
    // twice.
    explicit RightAlignedTextEdit(const QString& hint, QWidget* parent) : QPlainTextEdit(parent), m_hint(hint)
    {
        QTextOption option = document()->defaultTextOption();
        option.setAlignment(Qt::AlignRight);
        document()->setDefaultTextOption(option);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPlainTextEdit::paintEvent(event);
        if (m_hint.isEmpty() || !document()->isEmpty())
            return;
        QPainter painter(viewport());
        painter.setPen(palette().color(QPalette::PlaceholderText));
        // The document insets its text by this margin, so the hint needs the same inset to line up
        // with the first typed line.
        const qreal margin = document()->documentMargin();
        const QRectF room = QRectF(viewport()->rect()).adjusted(margin, margin, -margin, -margin);
        painter.drawText(room, Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap, m_hint);
    }

private:
    QString m_hint;
};

constexpr int kClearIconSize = 18;
constexpr int kMoneyDecimals = 2;
/// What a line field needs beside its text: the style's padding (8 on each
/// side), the field's own text margins and the cursor.
constexpr int kMoneyFieldRoom = 2 * 8 + 2 * 2 + 4;

QString fieldStyle(const char* type, const QColor& color)
{
    // HexArgb writes the alpha too, so a translucent theme colour keeps its opacity in the style
    // sheet.
    return QStringLiteral("%1 { border: none; background: transparent; color: %2; padding: 12px 8px; }")
        .arg(QLatin1String(type), color.name(QColor::HexArgb));
}

} // namespace

OptionEditItem::OptionEditItem(const QString& title, QWidget* parent)
    : OptionEditItem(title, Options(), parent)
{
}

OptionEditItem::OptionEditItem(const QString& title, Options options, QWidget* parent)
    : TapSurface(parent), m_options(std::move(options))
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    if (m_options.bgDecoration) {
        setFill(m_options.bgDecoration->color);
        setCorners(m_options.bgDecoration->corners);
    }
    // A limit below 1, such as 0, counts as a single line.
    m_maxLines = m_options.maxLine < 1 ? 1 : m_options.maxLine;

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 0, 0);
    row->setSpacing(0);

    auto* left = new QVBoxLayout;
    left->setSpacing(0);
    // This stretch and the one after the subtitle share the spare height, which keeps the texts
    // vertically centred beside a taller field.
    left->addStretch(1);
    m_title = new QLabel(title, this);
    m_title->setTextFormat(Qt::PlainText);
    applyTextStyle(m_title, theme.bodyMedium);
    left->addWidget(m_title);
    if (!m_options.subTitleText.isEmpty()) {
        auto* sub = new QLabel(m_options.subTitleText, this);
        sub->setTextFormat(Qt::PlainText);
        // A hint under the title wraps on a phone instead of pushing the row
        // past the window.
        sub->setWordWrap(true);
        applyTextStyle(sub, theme.bodySmall);
        left->addWidget(sub);
    }
    left->addStretch(1);
    row->addLayout(left);

    if (m_maxLines > 1)
        buildMultiLineField();
    else
        buildLineField();
    // One of the two fields must have been built by now, as field() returns whichever exists. The
    // stretch of 1 gives it the row's spare width.
    row->addWidget(field(), 1);

    if (m_options.withClearButton) {
        m_clear = new QToolButton(this);
        m_clear->setObjectName(QStringLiteral("optionEditClear"));
        m_clear->setAutoRaise(true);
        // A click on the button leaves the keyboard focus in the field, so typing can go on after
        // clearing.
        m_clear->setFocusPolicy(Qt::NoFocus);
        m_clear->setCursor(Qt::PointingHandCursor);
        m_clear->setIconSize(QSize(kClearIconSize, kClearIconSize));
        // The icon is rendered with the hint colour already in it, so the same lambda serves the
        // first drawing and the theme watcher.
        const auto paintClear = [this] {
            m_clear->setIcon(QIcon(SvgPicture::render(QStringLiteral("assets/icons/ic_clear_circle.svg"),
                                                      QSize(kClearIconSize, kClearIconSize), devicePixelRatioF(),
                                                      ThemeHelper::currentTheme().hintColor)));
        };
        paintClear();
        new ThemeChangeWatcher(m_clear, paintClear);
        m_clear->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent;"
                                              " padding: 0px 12px 0px 4px; }"));
        row->addWidget(m_clear, 0, Qt::AlignVCenter);
        connect(m_clear, &QToolButton::clicked, this, &OptionEditItem::clear);
    }

    field()->setEnabled(m_options.isEnabled);
}

void OptionEditItem::buildLineField()
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    m_line = new QLineEdit(this);
    m_line->setObjectName(QStringLiteral("optionEditField"));
    m_line->setFrame(false);
    m_line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_line->setPlaceholderText(m_options.hintText);
    m_line->setStyleSheet(
        fieldStyle("QLineEdit", m_options.isEnabled ? theme.scheme.secondary : theme.disabledColor));
    if (m_options.isMoney) {
        // The length limit goes in with the decimals here; setMaxLength below is for fields that
        // hold no amount.
        installMoneyInput(m_line, MoneyInputLimits{kMoneyDecimals, m_options.lengthLimit});
        // An amount is shown whole: a line field would scroll its leading
        // digits out of a narrow row. The field asks for the room of its
        // text and the title wraps beside it instead.
        m_title->setWordWrap(true);
        // Measures the placeholder while the field is empty. A text 70 wide asks for at least 70 +
        // 24 = 94.
        const auto fitAmount = [this] {
            const QString shown = m_line->text().isEmpty() ? m_line->placeholderText() : m_line->text();
            m_line->setMinimumWidth(m_line->fontMetrics().horizontalAdvance(shown) + kMoneyFieldRoom);
        };
        connect(m_line, &QLineEdit::textChanged, this, fitAmount);
        fitAmount();
    }
    else if (m_options.lengthLimit > 0)
        m_line->setMaxLength(m_options.lengthLimit);
    if (m_options.inputHints)
        m_line->setInputMethodHints(*m_options.inputHints);
    connect(m_line, &QLineEdit::returnPressed, this, &OptionEditItem::submit);
}

void OptionEditItem::buildMultiLineField()
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    m_multi = new RightAlignedTextEdit(m_options.hintText, this);
    m_multi->setObjectName(QStringLiteral("optionEditField"));
    m_multi->setFrameShape(QFrame::NoFrame);
    // Tab moves to the next widget instead of typing a tab character.
    m_multi->setTabChangesFocus(true);
    m_multi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_multi->setStyleSheet(
        fieldStyle("QPlainTextEdit", m_options.isEnabled ? theme.scheme.secondary : theme.disabledColor));
    Qt::InputMethodHints hints = m_options.isMoney ? Qt::ImhFormattedNumbersOnly : Qt::ImhNone;
    // Hints given in the options win over the numeric default for amounts.
    m_multi->setInputMethodHints(m_options.inputHints.value_or(hints));
    m_multi->installEventFilter(this);
    // The rules come first: they put corrected text back with the field's signals blocked, so the
    // height must be fitted afterwards, to the text that stays.
    connect(m_multi, &QPlainTextEdit::textChanged, this, [this] {
        keepMultiLineRules();
        fitMultiLineHeight();
    });
    fitMultiLineHeight();
}

// Applies the limits after the fact, since QPlainTextEdit has neither a validator nor a maximum
// length. A refused amount falls back to the last accepted text, and the length cut then works on
// that result: with a limit of 5, "1234567" becomes "12345". What remains is stored as the next
// fallback.
void OptionEditItem::keepMultiLineRules()
{
    QString text = m_multi->toPlainText();
    bool changed = false;
    if (m_options.isMoney) {
        PrecisionLimitFormatter rule(kMoneyDecimals);
        int pos = int(text.size());
        // The rule gets a copy it may rewrite; the comparison in the next branch notices a
        // rewrite, which then has to go back into the field.
        if (rule.validate(text, pos) == QValidator::Invalid) {
            text = m_acceptedText;
            changed = true;
        } else if (text != m_multi->toPlainText()) {
            changed = true;
        }
    }
    if (m_options.lengthLimit > 0 && text.size() > m_options.lengthLimit) {
        text.truncate(m_options.lengthLimit);
        changed = true;
    }
    m_acceptedText = text;
    if (!changed)
        return;
    // Without this, setPlainText would emit textChanged and enter this method again.
    const QSignalBlocker blocker(m_multi);
    m_multi->setPlainText(text);
    // Replacing the text puts the cursor at the start, where the next typed character would land
    // in front.
    m_multi->moveCursor(QTextCursor::End);
}

void OptionEditItem::fitMultiLineHeight()
{
    // The plain-text layout counts the document's size in lines.
    const int lines = std::clamp(int(m_multi->document()->size().height()), 1, m_maxLines);
    const QFontMetrics fm(m_multi->font());
    const QMargins frame = m_multi->contentsMargins();
    // Two lines at a spacing of 20, a document margin of 4 and frame margins of 12 above and below
    // give 40 + 8 + 24 = 72.
    const int height = lines * fm.lineSpacing() + int(2 * m_multi->document()->documentMargin()) +
                       frame.top() + frame.bottom();
    m_multi->setFixedHeight(height);
    // With a limit of 4, a text of six lines shows four and can scroll; up to the limit no bar
    // appears.
    m_multi->setVerticalScrollBarPolicy(
        m_multi->document()->size().height() > m_maxLines ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

QWidget* OptionEditItem::field() const
{
    return m_line ? static_cast<QWidget*>(m_line) : static_cast<QWidget*>(m_multi);
}

QString OptionEditItem::text() const
{
    return m_line ? m_line->text() : m_multi->toPlainText();
}

void OptionEditItem::setText(const QString& text)
{
    if (m_line) {
        m_line->setText(text);
    } else {
        m_multi->setPlainText(text);
        // Setting the text has already run the rules through textChanged, so the field is read
        // back: it may hold a shortened text, or the earlier one if the new amount was refused.
        m_acceptedText = m_multi->toPlainText();
    }
}

void OptionEditItem::clear()
{
    setText(QString());
    // The field is already empty when the callback runs, so text() returns an empty string there.
    if (m_options.onClear)
        m_options.onClear();
}

void OptionEditItem::submit()
{
    if (m_options.onFieldSubmitted)
        m_options.onFieldSubmitted(text());
}

void OptionEditItem::clickedWithoutTap()
{
    // A target that is disabled, hidden or takes no focus is passed over, and the focus stays
    // where it is.
    QWidget* target = m_options.focusTarget;
    if (target && target->isEnabled() && target->isVisible() && target->focusPolicy() != Qt::NoFocus)
        target->setFocus(Qt::MouseFocusReason);
}

void OptionEditItem::showEvent(QShowEvent* event)
{
    TapSurface::showEvent(event);
    // Only the first show takes the focus; a row hidden and shown again leaves it alone.
    if (m_options.autoFocus && !m_focusedOnce) {
        m_focusedOnce = true;
        field()->setFocus(Qt::OtherFocusReason);
    }
}

bool OptionEditItem::eventFilter(QObject* watched, QEvent* event)
{
    // The style sheet's padding reaches the field's margins only when it is polished.
    if (watched == m_multi && (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange ||
                               event->type() == QEvent::FontChange || event->type() == QEvent::Show))
        fitMultiLineHeight();
    if (watched == m_multi && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The done action: Enter submits instead of breaking the line.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ShiftModifier)) {
            submit();
            // Returning true keeps the key from the editor. With Shift held the event goes on to
            // it and breaks the line.
            return true;
        }
    }
    return TapSurface::eventFilter(watched, event);
}

} // namespace zv
