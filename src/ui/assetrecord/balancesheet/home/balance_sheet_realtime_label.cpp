/*
 * Shows a small clickable tag of text and help icon, and explains it in a dialog when clicked. The
 * constructor fixes the colours of text and icon, while the background is read from the theme at
 * each paint. A mouse release leads to showTips(), which can also be called directly.
 */
#include "ui/assetrecord/balancesheet/home/balance_sheet_realtime_label.h"

#include "i18n/s.h"
#include "ui/kit/corner_radii.h"
#include "ui/kit/display/svg_picture.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/theme/colors.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace zv {

namespace {

constexpr int kRealtimeHelpIcon = 12;

} // namespace

BalanceSheetRealTimeLabel::BalanceSheetRealTimeLabel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BalanceSheetRealTimeLabel"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const ThemeData& theme = ThemeHelper::currentTheme();
    const QColor color = theme.scheme.secondary;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 3, 8, 3);
    row->setSpacing(2);
    auto* text = new PlainLabel(S::balance_sheet_realtime(), this);
    text->setObjectName(QStringLiteral("realtimeText"));
    applyTextStyle(text, TextStyle{color, theme.bodySmall.size, QFont::Bold});
    row->addWidget(text);
    auto* help = new QLabel(this);
    // Rendered for the screen's pixel ratio and in the text's colour at this moment; a later
    // change of either does not reach the pixmap.
    help->setPixmap(SvgPicture::render(QStringLiteral("assets/icons/ic_help_outline.svg"),
                                       QSize(kRealtimeHelpIcon, kRealtimeHelpIcon), devicePixelRatioF(),
                                       color));
    help->setFixedSize(kRealtimeHelpIcon, kRealtimeHelpIcon);
    row->addWidget(help, 0, Qt::AlignVCenter);
}

DialogOverlay* BalanceSheetRealTimeLabel::showTips()
{
    DialogReactOptions options;
    // The dialog only informs, so it has a single button, labelled as close, and a click beside it
    // closes it too.
    options.withCancel = false;
    options.confirmText = S::common_close();
    options.barrierDismissible = true;
    return openDialogReact(this, S::common_tips(),
                           S::balance_sheet_realtime_ms1() + QStringLiteral("\n\n") +
                               S::balance_sheet_realtime_ms2(),
                           std::move(options));
}

void BalanceSheetRealTimeLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The same colour as the text at 20 % opacity, so the label stays readable on it.
    p.setBrush(withOpacity(ThemeHelper::currentTheme().scheme.secondary, 0.2));
    // Two corners are rounded by 8 and the other two stay square.
    p.drawPath(CornerRadii{0, 8, 8, 0}.path(QRectF(rect())));
}

void BalanceSheetRealTimeLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a left release inside the label counts, so dragging out before letting go cancels the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        showTips();
    QWidget::mouseReleaseEvent(event);
}

} // namespace zv
