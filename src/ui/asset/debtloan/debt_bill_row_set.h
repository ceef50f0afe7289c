#pragma once

#include "model/asset.h"
#include "model/book.h"
#include "ui/kit/picker/date_picker_state.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QVBoxLayout;
class QWidget;

namespace zv {

class ListTileWithLongTrailing;

/// The book, account and date rows that the append and repayment forms
/// share: each opens its chooser and hands the choice to the form, and
/// `refresh` shows the form's values.
class DebtBillRowSet final
{
public:
    struct Texts
    {
        QString accountTitle;
        QString accountHint;
        QString dateTitle;
    };

    /// A form with book(), setBook, setAccount, date(), timeOpen() and
    /// setDate, as the append and repayment forms have.
    template <class Form>
    DebtBillRowSet(QWidget* page, QWidget* holder, QVBoxLayout* rows, Form* form, const Texts& texts)
    {
        QPointer<Form> f(form);
        build(page, holder, rows, texts,
              {.bookId = [f] { return f ? f->book().bookid : Book::kDefaultBookId; },
               .setBook =
                   [f](const Book& book) {
                       if (f)
                           f->setBook(book);
                   },
               .setAccount =
                   [f](const std::optional<Asset>& asset) {
                       if (f)
                           f->setAccount(asset);
                   },
               .dateParams =
                   [f] {
                       DatePickerParams params;
                       if (f) {
                           params.initDate = f->date();
                           params.withTime = f->timeOpen();
                       }
                       return params;
                   },
               .setDate =
                   [f](const QDateTime& date) {
                       if (f)
                           f->setDate(date);
                   }});
    }

    ListTileWithLongTrailing* bookRow() const { return m_book; }
    ListTileWithLongTrailing* accountRow() const { return m_account; }
    ListTileWithLongTrailing* dateRow() const { return m_date; }

    /// Shows the book's name (or "to select"), the account's name (or "to
    /// select") and the date text.
    void refresh(const Book& book, const std::optional<Asset>& account, const QString& timeText);

private:
    struct Binding
    {
        std::function<qint64()> bookId;
        std::function<void(const Book&)> setBook;
        std::function<void(const std::optional<Asset>&)> setAccount;
        std::function<DatePickerParams()> dateParams;
        std::function<void(const QDateTime&)> setDate;
    };
    void build(QWidget* page, QWidget* holder, QVBoxLayout* rows, const Texts& texts, Binding binding);

    ListTileWithLongTrailing* m_book = nullptr;
    ListTileWithLongTrailing* m_account = nullptr;
    ListTileWithLongTrailing* m_date = nullptr;
};

} // namespace zv
