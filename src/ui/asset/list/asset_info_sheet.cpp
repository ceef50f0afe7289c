/*
 * Turns one account into title and value lines and lays them out as rows under a title that
 * carries the delete action. linesOf chooses and formats the lines, and the constructor makes one
 * row for each. The two are tied by position: a remark must stay the last line, because the
 * constructor recognises it by its index.
 */
#include "ui/asset/list/asset_info_sheet.h"

#include "core/date_utils.h"
#include "core/format_money.h"
#include "core/shared_functions.h"
#include "i18n/s.h"
#include "net/currency_helper.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/sheet/action_item.h"
#include "ui/kit/sheet/sheet_title_widget.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zv {

QList<AssetInfoSheet::Line> AssetInfoSheet::linesOf(const Asset& asset)
{
    QList<Line> out;
    // Both the extra data and the bank inside it may be absent, so each is tested before it is
    // read.
    if ((asset.stype == 12 || asset.stype == 21) && asset.extra && asset.extra->bank &&
        !asset.extra->bank->isEmpty())
        out.append({S::common_bank(), *asset.extra->bank});
    // Tests whether an amount is present, not its value, so an initial amount of 0 still gets its
    // line.
    if (asset.extra && asset.extra->initmoney) {
        MoneyFormatOptions options;
        options.currencySign = CurrencyHelper::getCurrencySign(asset.currency.value_or(QString()));
        out.append({S::asset_init_value(), formatMoney(*asset.extra->initmoney, options)});
    }
    out.append({S::common_create_time(), time2Date(asset.createtime)});
    // Only the value 1 reads as yes; every other value reads as no.
    out.append({S::account_in_count(), asset.incount == 1 ? S::common_yes() : S::common_no()});
    if (asset.remark && !asset.remark->isEmpty())
        out.append({S::remark(), *asset.remark});
    return out;
}

AssetInfoSheet::AssetInfoSheet(const Asset& asset, std::function<void()> onDelete, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AssetInfoSheet"));
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(0);
    ActionItem del;
    del.text = S::common_delete();
    TextStyle style = buildMoneyBoldText(15);
    style.color = theme.scheme.error;
    del.textStyle = style;
    del.onTap = std::move(onDelete);
    m_title = new SheetTitleWidget(S::asset_detail_title(), std::nullopt, {del}, this);
    column->addWidget(m_title);

    // Must stay the same condition as the one linesOf uses for the remark. If they differed, the
    // copy action would land on another line or be lost. An account with no bank and no initial
    // amount but with a remark has three lines, and index 2 is the remark.
    const bool hasRemark = asset.remark && !asset.remark->isEmpty();
    const QList<Line> lines = linesOf(asset);
    for (int i = 0; i < lines.size(); ++i) {
        const Line& line = lines.at(i);
        const bool isRemark = hasRemark && i == lines.size() - 1;
        auto* row = new TapSurface(this);
        row->setFill(QColor(Qt::transparent));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(16, 12, 16, 12);
        layout->setSpacing(12);
        auto* title = new PlainLabel(line.title, row);
        layout->addWidget(title);
        auto* value = new PlainLabel(line.value, row);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setWordWrap(isRemark);
        applyTextStyle(value, buildHintTextStyle());
        layout->addWidget(value, 1);
        if (isRemark) {
            // The text is copied into the tap action because the asset is the caller's and may be
            // gone by the time of the tap.
            const QString remark = *asset.remark;
            row->setOnTap([remark] { copyToClipboard(remark); });
            row->setObjectName(QStringLiteral("remarkLine"));
            m_remark = row;
        }
        column->addWidget(row);
    }
}

} // namespace zv
