#pragma once

#include "ui/currency/currency_dialogs.h"

#include <QList>

namespace zv::test {

/// Keeps every request for a currency screen instead of showing it, with
/// the callbacks, so a test can answer as the user would; installs itself
/// for its lifetime.
class RecordingCurrencyDialogs final : public CurrencyDialogs
{
public:
    struct Convert
    {
        int billType = -1;
        std::optional<Asset> account;
        CurrencyValues values;
        OnConfirm onConfirm;
    };
    struct List
    {
        QString title;
        OnSelected onSelected;
    };

    RecordingCurrencyDialogs() { CurrencyDialogs::setInstance(this); }
    ~RecordingCurrencyDialogs() override { CurrencyDialogs::setInstance(nullptr); }
    Q_DISABLE_COPY_MOVE(RecordingCurrencyDialogs)

    void showConvert(QWidget*, int billType, const std::optional<Asset>& account, const CurrencyValues& values,
                     OnConfirm onConfirm) override
    {
        converts.append({billType, account, values, std::move(onConfirm)});
    }
    void showCurrencyList(QWidget*, const QString& title, OnSelected onSelected) override
    {
        lists.append({title, std::move(onSelected)});
    }

    QList<Convert> converts;
    QList<List> lists;
};

} // namespace zv::test
