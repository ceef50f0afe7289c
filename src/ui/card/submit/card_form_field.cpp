/*
 * Builds a labelled form field around either a QLineEdit or a QPlainTextEdit and paints the
 * background and underline itself. The constructor sets exactly one of the two editor pointers,
 * and the other methods choose their path by it. An edit first refits the editor, by font size for
 * the line and by height for the text, and then emits textChanged. A resize of the editor reaches
 * the same fitting through the event filter.
 */
#include "ui/card/submit/card_form_field.h"

#include "ui/kit/amount_fit.h"
#include "ui/kit/kit_styles.h"
#include "ui/theme/theme_helper.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

namespace zv {

namespace {

// The base is transparent so that the card colour painted by CardFormField shows through the
// editor. In the constructor this has to run before fitLines and before m_lineFont is stored, as
// both depend on the font set here.
void styleCardEditor(QWidget* editor)
{
    const ThemeData& t = ThemeHelper::currentTheme();
    QPalette p = editor->palette();
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Text, t.scheme.secondary);
    p.setColor(QPalette::PlaceholderText, t.hintColor);
    editor->setPalette(p);
    QFont f = editor->font();
    f.setPointSize(t.bodyLarge.size);
    editor->setFont(f);
}

} // namespace

CardFormField::CardFormField(const QString& label, const QString& hint, bool multiLine, QWidget* parent)
    : QWidget(parent)
{
    const ThemeData& t = ThemeHelper::currentTheme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 8);
    column->setSpacing(4);
    m_label = new QLabel(label, this);
    m_label->setTextFormat(Qt::PlainText);
    applyTextStyle(m_label, TextStyle{t.hintColor, t.bodySmall.size, QFont::Normal});
    column->addWidget(m_label);
    if (multiLine) {
        m_text = new QPlainTextEdit(this);
        m_text->setFrameShape(QFrame::NoFrame);
        m_text->setTabChangesFocus(true);
        m_text->setPlaceholderText(hint);
        m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_text->document()->setDocumentMargin(0);
        styleCardEditor(m_text);
        m_text->installEventFilter(this);
        connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
            // Cuts an overlong text and puts the cursor back, at most at the new end: with a limit
            // of 5, "abcdefg" with the cursor at 7 becomes "abcde" with the cursor at 5. Signals
            // are blocked because setPlainText would otherwise enter this handler again.
            if (m_maxLength >= 0 && m_text->toPlainText().size() > m_maxLength) {
                const QSignalBlocker block(m_text);
                QTextCursor cursor = m_text->textCursor();
                const int at = qMin(cursor.position(), m_maxLength);
                m_text->setPlainText(m_text->toPlainText().left(m_maxLength));
                cursor = m_text->textCursor();
                cursor.setPosition(at);
                m_text->setTextCursor(cursor);
            }
            fitLines();
            Q_EMIT textChanged();
        });
        column->addWidget(m_text);
        fitLines();
    } else {
        m_line = new QLineEdit(this);
        m_line->setFrame(false);
        m_line->setPlaceholderText(hint);
        styleCardEditor(m_line);
        m_line->installEventFilter(this);
        // fitLineText starts from this font on each run, so a shrunk text grows back when it gets
        // shorter.
        m_lineFont = m_line->font();
        connect(m_line, &QLineEdit::textChanged, this, [this] {
            fitLineText();
            Q_EMIT textChanged();
        });
        column->addWidget(m_line);
    }
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("cardFieldError"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    applyTextStyle(m_error, TextStyle{t.scheme.error, t.bodySmall.size, QFont::Normal});
    m_error->hide();
    column->addWidget(m_error);
    // Calling setFocus on the field puts the cursor into its editor; CardSubmit relies on this to
    // move between fields.
    setFocusProxy(editor());
}

QWidget* CardFormField::editor() const
{
    return m_line ? static_cast<QWidget*>(m_line) : m_text;
}

void CardFormField::setLabel(const QString& label)
{
    m_label->setText(label);
}

void CardFormField::setHint(const QString& hint)
{
    if (m_line)
        m_line->setPlaceholderText(hint);
    else
        m_text->setPlaceholderText(hint);
}

QString CardFormField::label() const
{
    return m_label->text();
}

QString CardFormField::hint() const
{
    return m_line ? m_line->placeholderText() : m_text->placeholderText();
}

QString CardFormField::text() const
{
    return m_line ? m_line->text() : m_text->toPlainText();
}

void CardFormField::setText(const QString& text)
{
    if (m_line) {
        m_line->setText(text);
        // A stored value too long for the field reads from its start.
        m_line->setCursorPosition(0);
    } else
        m_text->setPlainText(text);
}

void CardFormField::setError(const std::optional<QString>& message)
{
    // Visibility, not the text, records whether there is an error, so an empty message still
    // counts as one. The repaint is for the underline, whose colour paintEvent derives from
    // error().
    m_error->setText(message.value_or(QString()));
    m_error->setVisible(message.has_value());
    update();
}

std::optional<QString> CardFormField::error() const
{
    // isHidden reflects the explicit hide; isVisible would also be false while the page around the
    // field is not shown.
    if (m_error->isHidden())
        return std::nullopt;
    return m_error->text();
}

void CardFormField::setMaxLength(int length)
{
    // The line edit enforces the limit by itself. For a multi-line text the value is read at the
    // next change, and a negative one means no limit.
    m_maxLength = length;
    if (m_line)
        m_line->setMaxLength(length);
}

void CardFormField::setShrinkToFit(bool on)
{
    m_shrink = on;
    fitLineText();
}

void CardFormField::fitLineText()
{
    if (!m_line)
        return;
    QFont font = m_lineFont;
    if (m_shrink && m_line->width() > 0) {
        QStyleOptionFrame option;
        option.initFrom(m_line);
        option.rect = m_line->rect();
        option.lineWidth = 0;
        const QMargins margins = m_line->textMargins();
        // The line edit keeps a further 2 px either side of its text, and
        // 1 px for the cursor after it.
        constexpr int kLineEditMargin = 2;
        // With contents 200 px wide and no text margins, 200 - 2 * 2 - 1 = 195 px are left for the
        // text.
        const int room = m_line->style()->subElementRect(QStyle::SE_LineEditContents, &option, m_line).width() -
                         margins.left() - margins.right() - 2 * kLineEditMargin - 1;
        font = AmountFit::fitted(m_lineFont, m_line->text(), room);
    }
    // An unchanged font ends the work here, so a resize that follows from setFont does not start
    // another round. The minimum height below must be taken before setFont, since sizeHint follows
    // the current font.
    if (font == m_line->font())
        return;
    // A smaller text must not make the field lower.
    m_line->setMinimumHeight(qMax(m_line->minimumHeight(), m_line->sizeHint().height()));
    m_line->setFont(font);
}

void CardFormField::fitLines()
{
    if (!m_text)
        return;
    const QFontMetrics fm(m_text->font());
    int lines = 0;
    // A block is one paragraph and its layout holds the wrapped lines; a block not laid out yet
    // counts as one. A paragraph wrapped onto two lines plus an empty one makes 3. Five lines are
    // bounded to kMaxLines, and the rest is reached by scrolling.
    for (QTextBlock block = m_text->document()->begin(); block.isValid(); block = block.next())
        lines += qMax(1, block.layout() ? block.layout()->lineCount() : 1);
    lines = qBound(1, lines, kMaxLines);
    // The theme's padding and underline of a text field sit inside the
    // editor's frame: the lines get the room that is left inside them.
    m_text->ensurePolished();
    const QMargins frame = m_text->contentsMargins();
    const int documentMargins = int(std::ceil(2 * m_text->document()->documentMargin()));
    // Two lines with a spacing of 20 and no margins give 2 * 20 + 4 = 44 px.
    m_text->setFixedHeight(lines * fm.lineSpacing() + frame.top() + frame.bottom() + documentMargins + 4);
}

bool CardFormField::eventFilter(QObject* watched, QEvent* event)
{
    // The underline belongs to this widget, not to the editor, so a focus change has to repaint it
    // from here.
    if (watched == editor() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    // A new width can wrap the text onto more or fewer lines, which changes the height it needs.
    if (watched == m_text && event->type() == QEvent::Resize)
        fitLines();
    if (watched == m_line && event->type() == QEvent::Resize)
        fitLineText();
    return QWidget::eventFilter(watched, event);
}

void CardFormField::paintEvent(QPaintEvent*)
{
    const ThemeData& t = ThemeHelper::currentTheme();
    QPainter p(this);
    p.fillRect(rect(), t.cardColor);
    const InputBorder border = buildPlainInputBorder(error().has_value(), editor()->hasFocus());
    // QRect::bottom() is the last row inside the rectangle, so + 2 leaves one row free: an editor
    // ending at row 53 gets its underline from row 55. This lies in the 4 px column spacing, above
    // the error label.
    const QRect e = editor()->geometry();
    p.fillRect(QRectF(16, e.bottom() + 2, width() - 32, qMax(1.0, border.width)), border.color);
}

} // namespace zv
