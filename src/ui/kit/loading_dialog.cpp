/*
 * Lays a centred spinner box with an optional line of text over the window. Changing the text
 * resizes the box and places it again at once. Presses and Escape share one cancel step, which
 * closes the layer before it runs the caller's callback.
 */
#include "ui/kit/loading_dialog.h"

#include "ui/kit/activity_indicator.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/rounded_card.h"
#include "ui/theme/theme_helper.h"

#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace zv {

LoadingDialog::LoadingDialog(bool cancelOnTouchOutSide, std::function<void()> onCancel, QWidget* parent)
    : ModalOverlay(false, parent), m_cancelOnTouch(cancelOnTouchOutSide), m_onCancel(std::move(onCancel))
{
    setObjectName(QStringLiteral("LoadingDialog"));
    auto* box = new RoundedCard(
        CornerRadii::all(8), [] { return ThemeHelper::currentTheme().cardColor; }, this);
    box->setFixedSize(100, 100);
    // Presses on the box fall through to the layer, so a tap on the spinner cancels just like one
    // beside it.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* centre = new QWidget;
    auto* layout = new QVBoxLayout(centre);
    layout->addWidget(new ActivityIndicator(36, QColor(), centre), 0, Qt::AlignCenter);
    m_text = new QLabel(centre);
    m_text->setObjectName(QStringLiteral("loading_text"));
    m_text->setAlignment(Qt::AlignCenter);
    applyTextStyle(m_text, buildHintTextStyle());
    m_text->hide();
    layout->addWidget(m_text, 0, Qt::AlignCenter);
    box->setContent(centre);
    m_box = box;
}

void LoadingDialog::setText(const QString& text)
{
    m_text->setText(text);
    m_text->setVisible(!text.isEmpty());
    if (text.isEmpty()) {
        m_box->setFixedSize(100, 100);
    } else {
        const QSize hint = m_text->sizeHint();
        // A hint 140 wide and 16 high gives a box of 172 x 116; one 60 wide keeps the width at
        // 100.
        m_box->setFixedSize(qMax(100, hint.width() + 32), 100 + hint.height());
    }
    placeContent();
}

QString LoadingDialog::text() const
{
    return m_text->text();
}

void LoadingDialog::placeContent()
{
    m_box->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, m_box->size(), rect()));
}

QRect LoadingDialog::contentGeometry() const
{
    return rect();
}

void LoadingDialog::cancel()
{
    if (!m_cancelOnTouch || isClosed())
        return;
    // Closing first makes a second press return early, so onCancel runs at most once. The layer is
    // deleted later from the event loop, so m_onCancel can still be called here.
    close();
    if (m_onCancel)
        m_onCancel();
}

void LoadingDialog::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    cancel();
}

void LoadingDialog::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    if (event->key() == Qt::Key_Escape)
        cancel();
}

} // namespace zv
