/*
 * Builds a column of picture, rule text and two buttons, and turns a click on the text into
 * opening the policy page. A label has no click signal of its own, so the sheet watches the
 * paragraph through an event filter. Both buttons close the sheet, and only the confirm button
 * goes on to the stored callback.
 */
#include "ui/image/upload_image_tips_sheet.h"

#include "i18n/s.h"
#include "ui/goto/goto_handler.h"
#include "ui/kit/display/svg_picture.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/tips/simple_sheet_confirm_button_widget.h"
#include "ui/kit/zv_secondary_button.h"
#include "ui/theme/theme_helper.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace zv {

UploadImageTipsSheet::UploadImageTipsSheet(std::function<void()> onConfirm, QWidget* parent)
    : QWidget(parent), m_onConfirm(std::move(onConfirm))
{
    setObjectName(QStringLiteral("uploadImageTipsSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 24, 0, 16);
    column->setSpacing(0);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("uploadTipsPicture"));
    m_picture->setFixedSize(160, 120);
    // Rendered for the screen's pixel ratio so the drawing stays sharp: at a ratio of 2, the 160
    // by 120 label needs 320 by 240 real pixels.
    m_picture->setPixmap(SvgPicture::render(kPicture, QSize(160, 120), devicePixelRatioF()));
    column->addWidget(m_picture, 0, Qt::AlignHCenter);
    column->addSpacing(24);

    // Our own texts only, escaped, so the paragraph may use markup for the underline.
    m_paragraph = new QLabel(this);
    m_paragraph->setObjectName(QStringLiteral("uploadTipsText"));
    m_paragraph->setTextFormat(Qt::RichText);
    m_paragraph->setWordWrap(true);
    m_paragraph->setContentsMargins(16, 0, 16, 0);
    // Both texts are escaped before the tags are added, so a "<" or "&" in a translation shows as
    // a plain character and cannot break the markup.
    m_paragraph->setText(S::upload_image_tips().toHtmlEscaped() + QStringLiteral(" <u>") +
                         S::common_see_more().toHtmlEscaped() + QStringLiteral("</u>"));
    TextStyle style = ThemeHelper::currentTheme().bodyMedium;
    applyTextStyle(m_paragraph, style);
    m_paragraph->setCursor(Qt::PointingHandCursor);
    m_paragraph->installEventFilter(this);
    column->addWidget(m_paragraph);
    column->addSpacing(24);

    m_confirm = new SimpleSheetConfirmButtonWidget(S::common_i_see(), [this] {
        // The callback is copied to the stack first, because closing may destroy this sheet and
        // `m_onConfirm` with it. After `closeSheet` nothing here may touch a member.
        std::function<void()> onConfirm = m_onConfirm;
        closeSheet(this);
        if (onConfirm)
            onConfirm();
    });
    m_confirm->setParent(this);
    column->addWidget(m_confirm);
    column->addSpacing(12);

    m_cancel = new ZVSecondaryButton(
        S::common_cancel(), [this] { closeSheet(this); }, this);
    auto* cancelRow = new QHBoxLayout;
    cancelRow->setContentsMargins(16, 0, 16, 0);
    cancelRow->addWidget(m_cancel);
    column->addLayout(cancelRow);
}

QString UploadImageTipsSheet::policyUrl()
{
    return GotoHandler::helpSiteUrl(kPolicyPage);
}

bool UploadImageTipsSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_paragraph && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The label keeps receiving the mouse after a press even when the pointer leaves it, so
        // the position check lets the user back out by releasing elsewhere. The release is
        // consumed either way, for any button.
        if (mouse->button() == Qt::LeftButton && m_paragraph->rect().contains(mouse->position().toPoint()))
            GotoHandler::openGoto(this, policyUrl());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zv
