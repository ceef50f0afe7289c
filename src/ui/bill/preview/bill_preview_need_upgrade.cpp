/*
 * Shows a centred notice with an upgrade link below a bill that `needed` picks out, and stays an
 * empty widget for others. The choice is made once, at construction.
 */
#include "ui/bill/preview/bill_preview_need_upgrade.h"

#include "i18n/s.h"
#include "ui/goto/goto_handler.h"
#include "ui/kit/kit_styles.h"
#include "ui/theme/theme_helper.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace zv {

BillPreviewNeedUpgrade::BillPreviewNeedUpgrade(const Bill& bill, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("bill_preview_need_upgrade"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The margins are still 0 at this point, so the unused widget adds no blank space to the
    // sheet.
    if (!needed(bill))
        return;
    column->setContentsMargins(24, 24, 24, 24);
    const ThemeData& theme = ThemeHelper::currentTheme();
    // Only our own texts and a fixed link: rich text is safe here.
    auto* notice = new QLabel(this);
    notice->setObjectName(QStringLiteral("upgrade_notice"));
    notice->setTextFormat(Qt::RichText);
    notice->setWordWrap(true);
    notice->setAlignment(Qt::AlignCenter);
    // The translated texts are escaped so that a character such as "&" or "<" in them shows as
    // itself; only the anchor written here acts as markup.
    notice->setText(S::not_support_bill_type_prefix().toHtmlEscaped() +
                    QStringLiteral(" <a href=\"upgrade\" style=\"color:") + theme.scheme.secondary.name() +
                    QStringLiteral("\">") + S::app_download_market_name_docs().toHtmlEscaped() +
                    QStringLiteral("</a> ") + S::not_support_bill_type_suffix().toHtmlEscaped());
    applyTextStyle(notice, theme.bodySmall);
    // Makes the link clickable by mouse. The label does not open it but emits `linkActivated`, and
    // the handler ignores the link's address.
    notice->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    QPointer<BillPreviewNeedUpgrade> self(this);
    connect(notice, &QLabel::linkActivated, this, [self](const QString&) {
        if (self)
            GotoHandler::openGoto(self, QStringLiteral("open_appstore"));
    });
    column->addWidget(notice);
}

} // namespace zv
