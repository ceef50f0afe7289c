#include "ui/asset/list/currency_set_detail_sheet.h"

#include "core/decimal.h"
#include "core/format_money.h"
#include "net/currency_helper.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/sheet/sheet_title_widget.h"

#include <QGridLayout>
#include <QLocale>
#include <QVBoxLayout>

namespace zv {

QList<CurrencySetDetailSheet::Line> CurrencySetDetailSheet::linesOf(const AssetCurrencySet& set,
                                                                     const CurrencyConvertor::PriceMap& prices)
{
    QList<Line> out;
    for (const auto& [code, amount] : set.moneyMap()) {
        const double rate = CurrencyConvertor::getCurrencyPrice(&prices, code);
        MoneyFormatOptions own;
        own.currencySign = CurrencyHelper::getCurrencySign(code);
        MoneyFormatOptions base;
        base.currencySign = CurrencyHelper::getCurrencySign();
        MoneyFormatOptions plain;
        plain.decimals = 4;
        plain.withThousands = false;
        out.append({code, formatMoney(amount, own), formatMoney(rate, plain),
                    formatMoney(Decimal::multiple(amount, rate), base)});
    }
    return out;
}

CurrencySetDetailSheet::CurrencySetDetailSheet(const QString& title, const QString& note,
                                               const AssetCurrencySet& set,
                                               const CurrencyConvertor::PriceMap& prices, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CurrencySetDetailSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(0);
    column->addWidget(new SheetTitleWidget(title, note, {}, this));
    auto* grid = new QGridLayout;
    grid->setContentsMargins(16, 12, 16, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(12);
    int row = 0;
    for (const Line& line : linesOf(set, prices)) {
        const QStringList cells{line.code, line.amount, QStringLiteral("x ") + line.rate,
                                QStringLiteral("= ") + line.inBase};
        for (int col = 0; col < cells.size(); ++col) {
            auto* label = new PlainLabel(cells.at(col), this);
            label->setAlignment(col == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            if (col == 0)
                applyTextStyle(label, buildMoneyBoldText(15));
            grid->addWidget(label, row, col);
            if (col == 3)
                m_rows.append(label);
        }
        ++row;
    }
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
}

} // namespace zv
