/*
 * Lays out one import batch as a tappable row and puts two dialogs in front of its deletion. The
 * constructor builds the texts, the button and the arrow once from the given pack. A tap on the
 * row opens the batch's bills, while the button runs askDelete(). The row deletes nothing itself:
 * it calls the handler it was given, and only after the second dialog is passed.
 */
#include "ui/import/import_pack_item_widget.h"

#include "core/date_utils.h"
#include "i18n/counted_text.h"
#include "i18n/s.h"
#include "ui/bill/list/bill_list_by_import_pack.h"
#include "ui/kit/confirm_code_dialog.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/display/breakable_text.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/zv_alert_button.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace zv {

ImportPackItemWidget::ImportPackItemWidget(const ImportPack& pack,
                                           std::function<void(const ImportPack&)> onDelete, QWidget* parent)
    : TapSurface(parent), m_pack(pack), m_onDelete(std::move(onDelete))
{
    const ThemeData& t = ThemeHelper::currentTheme();
    setFill(t.cardColor);
    setCorners(CornerRadii::all(8));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(t.listRowPaddingH, 12, 12, 12);
    row->setSpacing(8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_name = new PlainLabel(pack.name.value_or(QString()), this);
    m_name->setObjectName(QStringLiteral("packName"));
    m_name->setWordWrap(true);
    applyTextStyle(m_name, t.bodyMedium);
    texts->addWidget(m_name);
    // Missing info, a missing name and an empty name all end the same way: no file line is built
    // and m_file stays null.
    const std::optional<QString> fileName = pack.info ? pack.info->name : std::nullopt;
    if (fileName && !fileName->isEmpty()) {
        m_file = new PlainLabel(
            S::import_pack_file() + S::common_colon() + breakableText(*fileName), this);
        m_file->setObjectName(QStringLiteral("packFile"));
        m_file->setWordWrap(true);
        applyTextStyle(m_file, t.bodySmall);
        texts->addWidget(m_file);
    }
    m_time = new PlainLabel(time2DateTime(pack.time.value_or(0)) + QStringLiteral("  ") +
                                countedText(pack.count, S::common_tiao_one(), S::common_tiao()),
                            this);
    m_time->setObjectName(QStringLiteral("packTime"));
    applyTextStyle(m_time, t.bodySmall);
    texts->addWidget(m_time);
    // The texts take the spare width through stretch 1; the button and the arrow have stretch 0
    // and keep to their own size.
    row->addLayout(texts, 1);
    m_delete = ZVAlertButton::small(
        S::common_delete(), [this] { askDelete(); }, this);
    m_delete->setObjectName(QStringLiteral("packDelete"));
    row->addWidget(m_delete, 0, Qt::AlignVCenter);
    row->addWidget(buildArrowIndicator(std::nullopt, this), 0, Qt::AlignVCenter);

    // The tap comes long after the constructor has returned, when the `pack` reference may be
    // dead, so the lambda captures a copy of the id.
    const qint64 packId = pack.id;
    setOnTap([this, packId] { gotoPage(this, BasePage::create<BillListByImportPack>(packId)); });
}

void ImportPackItemWidget::askDelete()
{
    const ThemeData& t = ThemeHelper::currentTheme();
    auto* message = new PlainLabel(S::import_pack_delete_msg());
    message->setWordWrap(true);
    applyTextStyle(message, TextStyle{t.scheme.error, t.bodyMedium.size, QFont::Normal});
    DialogReactOptions options;
    options.messageWidget = message;
    options.confirmText = S::import_pack_delete_confirm();
    // A reload can destroy this row while the warning is open. The code dialog needs the row as
    // its context, so without it the first confirmation ends there.
    QPointer<ImportPackItemWidget> self(this);
    // The deletion does not depend on this row surviving a reload of the list.
    options.confirmCallback = [self, onDelete = m_onDelete, pack = m_pack] {
        if (!self)
            return;
        // From here on `self` is not consulted: the lambda works on its own copies of the handler
        // and the pack. With an empty handler, confirming does nothing.
        showConfirmCodeDialog(self, [onDelete, pack] {
            if (onDelete)
                onDelete(pack);
        });
    };
    openDialogReact(this, S::common_delete(), S::import_pack_delete_msg(), options);
}

} // namespace zv
