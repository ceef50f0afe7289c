#include "ui/currency/currency_dialogs.h"

#include "core/user_api_configs.h"
#include "db/currency_dao.h"
#include "ui/currency/currency_convert_form.h"
#include "ui/kit/base_page.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/sheet/simple_option_list_sheet.h"
#include "ui/kit/show_sheet.h"

#include <QDebug>
#include <QPointer>

namespace zv {

namespace {

CurrencyDialogs*& installed()
{
    static CurrencyDialogs* dialogs = nullptr;
    return dialogs;
}

} // namespace

CurrencyDialogs& CurrencyDialogs::instance()
{
    static PlainCurrencyDialogs plain;
    return installed() ? *installed() : plain;
}

void CurrencyDialogs::setInstance(CurrencyDialogs* dialogs)
{
    installed() = dialogs;
}

void PlainCurrencyDialogs::showConvert(QWidget* context, int, const std::optional<Asset>&,
                                       const CurrencyValues& values, OnConfirm onConfirm)
{
    auto* overlay = new DialogOverlay(false);
    overlay->attach(context);
    overlay->setBody(new CurrencyConvertForm(values, std::move(onConfirm)));
    overlay->open(context);
}

void PlainCurrencyDialogs::showCurrencyList(QWidget* context, const QString& title, OnSelected onSelected)
{
    QStringList codes;
    QStringList names;
    const DbResult<QList<Currency>> selected = CurrencyDao().listSelected();
    if (selected.ok()) {
        for (const Currency& c : selected.value()) {
            codes.append(c.symbol);
            names.append(c.name);
        }
    } else {
        qWarning() << "currency list: the chosen currencies could not be read:" << selected.error();
    }
    const QString base = UserApiConfigs::getBaseCurrency();
    if (!base.isEmpty() && !codes.contains(base)) {
        codes.prepend(base);
        names.prepend(QString());
    }
    openSheet(context, [codes, names, title, onSelected](QWidget* sheet) -> QWidget* {
        SimpleOptionListSheet::Options options;
        options.options = codes;
        options.descriptions = names;
        options.title = title;
        options.onItemClick = [onSelected, sheet = QPointer<QWidget>(sheet)](int, const QString& code) {
            // Closed first, so the caller may open the next dialog.
            if (sheet)
                closeSheet(sheet);
            if (onSelected)
                onSelected(code);
        };
        return BasePage::create<SimpleOptionListSheet>(std::move(options));
    });
}

} // namespace zv
