#pragma once

#include "model/common_question.h"
#include "ui/kit/option/tap_surface.h"

#include <QList>

class QLabel;

namespace zv {

/// One help question on a card: the "Q" mark in a tinted circle beside the
/// bold title, a divider, the answer, one bullet row per step and, when the
/// question has a link, "View details". A tap opens the link through the
/// link router; a question without one does not react.
class CommonQuestionWidget final : public TapSurface
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CommonQuestionWidget)

public:
    explicit CommonQuestionWidget(const CommonQuestion& question, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    /// Null without an answer.
    QLabel* answerLabel() const { return m_answer; }
    QList<QLabel*> stepLabels() const { return m_steps; }
    /// Null without a link.
    QLabel* seeMoreLabel() const { return m_seeMore; }

private:
    QLabel* m_title = nullptr;
    QLabel* m_answer = nullptr;
    QList<QLabel*> m_steps;
    QLabel* m_seeMore = nullptr;
};

} // namespace zv
