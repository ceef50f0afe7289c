/*
 * Builds a help card once, in the constructor, from a single question: the mark goes on the left,
 * a column of labels on the right. The answer, the step rows and the link label are made only when
 * the question has them. The dot and the mark read the theme at each paint, while the title and
 * the divider keep the colours read at construction. A tap handler is set only along with the link
 * label.
 */
#include "ui/guide/common/common_question_widget.h"

#include "i18n/s.h"
#include "ui/goto/goto_handler.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_helper.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace zv {

namespace {

/// The 4 by 4 dot of a step in the text colour, centred in a box one text
/// line high.
class QuestionStepDot final : public QWidget
{
public:
    // The box is as high as one text line, so that with top alignment the dot sits beside the
    // first line of a step that wraps.
    QuestionStepDot(int lineHeight, QWidget* parent) : QWidget(parent) { setFixedSize(4, lineHeight); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The theme of the moment: the dot follows a change of theme.
        p.setBrush(ThemeHelper::currentTheme().bodyMedium.color);
        // At a line height of 16 the dot starts at y = (16 - 4) / 2 = 6; dividing by 2.0 keeps the
        // half pixel of an odd height, so 17 gives 6.5. A radius of 2 turns the 4 by 4 square into
        // a circle.
        p.drawRoundedRect(QRectF(0, (height() - 4) / 2.0, 4, 4), 2, 2);
    }
};

/// The circle with the "Q" mark in the accent colour at 10 %.
class QuestionAskMark final : public QWidget
{
public:
    explicit QuestionAskMark(QWidget* parent) : QWidget(parent) { setFixedSize(28, 28); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QColor accent = ThemeHelper::currentTheme().textButtonText;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The alpha is set on a copy, because the letter below is drawn in the full accent.
        QColor fill = accent;
        fill.setAlphaF(0.1);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(rect());
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        p.setPen(accent);
        p.drawText(rect(), Qt::AlignCenter, S::guide_ic_ask());
    }
};

} // namespace

CommonQuestionWidget::CommonQuestionWidget(const CommonQuestion& question, QWidget* parent)
    : TapSurface(parent)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    setFill(theme.cardColor);
    setCorners(CornerRadii::all(8));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(new QuestionAskMark(this), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    m_title = new PlainLabel(question.title, this);
    m_title->setObjectName(QStringLiteral("questionTitle"));
    m_title->setWordWrap(true);
    applyTextStyle(m_title, TextStyle{theme.bodyMedium.color, theme.bodyMedium.size + 1, QFont::Bold});
    column->addWidget(m_title);
    auto* line = new QFrame(this);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background:%1;").arg(theme.dividerColor.name(QColor::HexArgb)));
    column->addWidget(line);
    // A missing answer and an empty one are treated alike: no label is made and m_answer stays
    // null.
    if (question.answer && !question.answer->isEmpty()) {
        m_answer = new PlainLabel(*question.answer, this);
        m_answer->setObjectName(QStringLiteral("questionAnswer"));
        m_answer->setWordWrap(true);
        column->addWidget(m_answer);
    }
    // Measured once in the card's own font for all dots; a step label given a font of another
    // height would no longer line up with its dot.
    const int lineHeight = QFontMetrics(font()).height();
    for (const QString& step : question.steps) {
        auto* stepRow = new QHBoxLayout;
        stepRow->setSpacing(8);
        stepRow->addWidget(new QuestionStepDot(lineHeight, this), 0, Qt::AlignTop);
        auto* text = new PlainLabel(step, this);
        text->setObjectName(QStringLiteral("questionStep"));
        text->setWordWrap(true);
        stepRow->addWidget(text, 1);
        column->addLayout(stepRow);
        m_steps << text;
    }
    if (question.url && !question.url->isEmpty()) {
        m_seeMore = new PlainLabel(S::common_see_more(), this);
        m_seeMore->setObjectName(QStringLiteral("questionSeeMore"));
        applyThemedTextStyle(m_seeMore, [](const ThemeData& now) {
            return TextStyle{now.textButtonText, now.bodyMedium.size, QFont::Normal};
        });
        column->addWidget(m_seeMore);
        // Copied for the tap handler, which runs long after the constructor's reference to the
        // question may have ended.
        const QString url = *question.url;
        // The guarded pointer turns null when the card is destroyed, so a handler that outlives
        // the card does nothing.
        QPointer<CommonQuestionWidget> self(this);
        setOnTap([self, url] {
            if (self)
                GotoHandler::openGoto(self, url);
        });
    }
    row->addLayout(column, 1);
}

} // namespace zv
