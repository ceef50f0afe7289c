/*
 * Holds the values of one open bill editor and signals its listeners after a new value is stored,
 * so a slot that reads back sees the new state. Most setters return early on an equal value, which
 * lets a control write back what it was just told without starting a loop. The book, account and
 * category setters compare nothing and signal on each call. Accounts and chosen categories sit in
 * maps whose keys fold related bill types together.
 */
#include "ui/bill/submit/bill_editor_state.h"

#include "model/bill.h"
#include "net/book_manager.h"

namespace zv {

BillEditorState::BillEditorState(QObject* parent)
    : QObject(parent), m_book(BookManager::instance().currentBook())
{
}

// A type stored silently still counts as the current one: setting it again with notify on returns
// early and emits nothing.
void BillEditorState::setBillType(int type, bool notify)
{
    if (type == m_billType)
        return;
    m_billType = type;
    if (notify)
        Q_EMIT billTypeChanged(type);
}

void BillEditorState::setMoney(const QString& text)
{
    if (text == m_money)
        return;
    m_money = text;
    Q_EMIT moneyChanged(text);
}

void BillEditorState::setSelectBook(const Book& book)
{
    m_book = book;
    Q_EMIT selectBookChanged();
}

int BillEditorState::assetSlot(int type)
{
    if (type == Bill::kBaoxiao)
        return Bill::kSpend;
    if (type == Bill::kCreditRepay)
        return Bill::kTransfer;
    return type;
}

// A slot that was never filled and one filled with no account both read as an empty optional.
std::optional<Asset> BillEditorState::getChooseAsset(int type) const
{
    return m_outAssets.value(assetSlot(type));
}

// Reading and writing share assetSlot, so an account stored for Bill::kBaoxiao is also the one
// read for Bill::kSpend.
void BillEditorState::changeAsset(int type, const std::optional<Asset>& asset)
{
    m_outAssets.insert(assetSlot(type), asset);
    Q_EMIT outAssetChanged();
}

void BillEditorState::setInAsset(const std::optional<Asset>& asset)
{
    m_inAsset = asset;
    Q_EMIT inAssetChanged();
}

void BillEditorState::setFeeCheck(bool on)
{
    if (on == m_feeCheck)
        return;
    m_feeCheck = on;
    Q_EMIT feeCheckChanged(on);
}

void BillEditorState::setFeeValue(const QString& text)
{
    if (text == m_feeValue)
        return;
    m_feeValue = text;
    Q_EMIT feeValueChanged(text);
}

void BillEditorState::setCouponCheck(bool on)
{
    if (on == m_couponCheck)
        return;
    m_couponCheck = on;
    Q_EMIT couponCheckChanged(on);
}

void BillEditorState::setCouponValue(const QString& text)
{
    if (text == m_couponValue)
        return;
    m_couponValue = text;
    Q_EMIT couponValueChanged(text);
}

void BillEditorState::refreshCurrency(const std::optional<CurrencyValues>& values)
{
    if (values == m_currency)
        return;
    m_currency = values;
    Q_EMIT currencyValuesChanged();
}

void BillEditorState::setDate(const QDateTime& date)
{
    // Date-times compare by moment, so the same instant given in another time zone counts as equal
    // and is not stored.
    if (date == m_date)
        return;
    m_date = date;
    Q_EMIT dateChanged(date);
}

void BillEditorState::setImageCheck(bool open)
{
    if (open == m_imageCheck)
        return;
    m_imageCheck = open;
    Q_EMIT imageCheckChanged(open);
}

void BillEditorState::setBillFlag(int flag)
{
    if (flag == m_billFlag)
        return;
    m_billFlag = flag;
    Q_EMIT billFlagChanged(flag);
}

// Kind 5 shares the entry of kind 0: book 12 gives "12_0" for both, and "12_1" for kind 1.
QString BillEditorState::categoryKey(qint64 bookId, int kind)
{
    const int k = kind == 5 ? 0 : kind;
    return QString::number(bookId) + QLatin1Char('_') + QString::number(k);
}

std::optional<Category> BillEditorState::chooseCategory(qint64 bookId, int kind) const
{
    const auto it = m_categories.constFind(categoryKey(bookId, kind));
    if (it == m_categories.constEnd())
        return std::nullopt;
    return *it;
}

void BillEditorState::setChooseCategory(qint64 bookId, int kind, const std::optional<Category>& category)
{
    const QString key = categoryKey(bookId, kind);
    // Choosing none removes the entry, so the map holds real categories only. The signal carries
    // the key to tell listeners which book and kind it concerns.
    if (category)
        m_categories.insert(key, *category);
    else
        m_categories.remove(key);
    Q_EMIT chooseCategoryChanged(key);
}

} // namespace zv
