/*
 * Unpacks a template into separate form fields, lets the setters refuse values that contradict
 * each other, and packs the fields back over a copy of the template for a save. The amount is held
 * gross with a signed fee, and the stored net amount, the amount per asset row and the hint text
 * are all computed from that pair on demand. Callers should run checkSave before buildTask,
 * because buildTask packs whatever the form holds without checking it.
 */
#include "ui/cycle/repeattask/submit/repeat_task_submit_state.h"

#include "core/date_utils.h"
#include "core/decimal.h"
#include "core/format_money.h"
#include "core/shared_functions.h"
#include "core/user_api_configs.h"
#include "i18n/s.h"
#include "model/bill.h"
#include "net/currency_helper.h"

#include <QJsonValue>
#include <cmath>
#include <limits>

namespace zv {

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// Missing or unreadable text gives an invalid date, so callers that need a real one must test
// isValid().
QDate dateOf(const std::optional<QString>& text)
{
    return text ? QDate::fromString(*text, kDateFormat) : QDate();
}

} // namespace

// chooseTypeAt picks an entry by its position, so this list and typeOptionTexts must keep the same
// order: position 3 is the transfer in both. Baoxiao opens the spending categories, as it has no
// kind of its own.
const QList<RepeatTaskSubmitState::TypeOption>& RepeatTaskSubmitState::typeOptions()
{
    static const QList<TypeOption> options{
        {Bill::kSpend, Category::kTypeSpend},   {Bill::kIncome, Category::kTypeIncome},
        {Bill::kBaoxiao, Category::kTypeSpend}, {Bill::kTransfer, std::nullopt},
        {Bill::kCreditRepay, std::nullopt},
    };
    return options;
}

QStringList RepeatTaskSubmitState::typeOptionTexts()
{
    return {S::spend(), S::income(), S::baoxiao(), S::tranfser(), S::credit_huankuan()};
}

// The template holds only ids for the book and the assets, so those fields stay empty until their
// setters are called.
RepeatTaskSubmitState::RepeatTaskSubmitState(std::optional<RepeatTask> task) : m_task(std::move(task))
{
    if (!m_task)
        return;
    m_type = m_task->type;
    if (!m_task->data)
        return;
    const RepeatTaskData& data = *m_task->data;
    m_start = data.start;
    m_repeat = data.repeat;
    m_end = data.end;
    m_category = data.category;
    m_time = parseTime(data.time);
    m_storedImages = data.images.value_or(QStringList());
    m_billFlag = data.billflag;
    // The stored money is net, so the fee or coupon is added back whatever its sign: money 95 with
    // a fee of 5 or of -5 both give a total of 100.
    m_total = Decimal::add(data.money, std::abs(data.fee));
    m_fee = data.fee;
    m_remark = data.remark.value_or(QString());
}

void RepeatTaskSubmitState::setTaskStatus(std::optional<int> status)
{
    if (m_task)
        m_task->status = status;
}

bool RepeatTaskSubmitState::setStart(const QDate& date)
{
    if (!date.isValid())
        return false;
    // Only an end by date can conflict with the start; an end by count, with a count above 0,
    // passes. A start on the end date itself is allowed.
    if (m_end && m_end->count <= 0 && m_end->byDate() && dateOf(m_end->date) < date)
        return false;
    m_start = date.toString(kDateFormat);
    return true;
}

bool RepeatTaskSubmitState::setEndDate(const QDate& date)
{
    if (!date.isValid())
        return false;
    // Without a readable start any valid end date is taken; checkSave compares the two again
    // before a save.
    const QDate start = dateOf(m_start);
    if (start.isValid() && date < start)
        return false;
    RepeatEnd end;
    end.date = date.toString(kDateFormat);
    // A count that is not above 0 marks this as an end by date, which is what setStart and
    // checkSave test for.
    end.count = -1;
    m_end = end;
    return true;
}

bool RepeatTaskSubmitState::setEndCountText(const QString& text)
{
    const qint64 count = parseInt(QJsonValue(text.trimmed()));
    // The range is checked on the 64-bit value before it is narrowed, so "3000000000" is refused
    // instead of wrapping to some other int.
    if (count <= 0 || count > std::numeric_limits<int>::max())
        return false;
    // Starting from a fresh value drops an earlier end date, so the two kinds of end never mix.
    RepeatEnd end;
    end.count = int(count);
    m_end = end;
    return true;
}

std::optional<int> RepeatTaskSubmitState::chooseTypeAt(int position)
{
    if (position < 0 || position >= typeOptions().size())
        return std::nullopt;
    const TypeOption& option = typeOptions().at(position);
    m_type = option.billType;
    if (!isTwoAssetType(m_type)) {
        m_target.reset();
        // Only a real fee goes; a coupon (negative) stays, as it also applies to one-asset types.
        // With a total of 100 and a fee of 5, switching from transfer to spending raises the
        // stored money from 95 to 100.
        if (m_fee > 0)
            m_fee = 0;
    }
    if (!option.categoryKind)
        m_category.reset();
    return option.categoryKind;
}

bool RepeatTaskSubmitState::chooseAsset(bool second, const std::optional<Asset>& asset)
{
    // Compared by id with the opposite row, so the same asset cannot be both source and target.
    // Passing none clears the row and is always accepted.
    const std::optional<Asset>& other = second ? m_from : m_target;
    if (asset && other && asset->assetId == other->assetId)
        return false;
    (second ? m_target : m_from) = asset;
    return true;
}

QDateTime RepeatTaskSubmitState::timePickerStart(const QDateTime& now) const
{
    if (!m_time)
        return now;
    const QStringList parts = m_time->split(QLatin1Char(':'));
    if (parts.size() != 2)
        return now;
    // parseTime lets through texts that are no real time, such as an hour of 25, so the validity
    // test falls back to now for them.
    const QTime time(int(parseInt(QJsonValue(parts.at(0)))), int(parseInt(QJsonValue(parts.at(1)))));
    return time.isValid() ? QDateTime(now.date(), time) : now;
}

// With a total of 100, a coupon of 5 (fee -5) stores 95 for every type. A fee of 5 stores 95 for a
// transfer or repayment, but 100 for a one-asset type, where a positive fee is ignored.
double RepeatTaskSubmitState::storedMoney() const
{
    if (m_fee < 0)
        return Decimal::sub(m_total, -m_fee);
    if (m_fee > 0 && isTwoAssetType(m_type))
        return Decimal::sub(m_total, m_fee);
    return m_total;
}

// For a transfer of 100 with a fee of 5, the first asset gives 100 and the second receives 95.
// With a coupon of 5 it is the reverse: the first gives 95 and the second receives 100.
std::optional<double> RepeatTaskSubmitState::moneyForAsset(bool second) const
{
    if (isTwoAssetType(m_type)) {
        if (m_fee > 0)
            return second ? Decimal::sub(m_total, m_fee) : m_total;
        if (m_fee < 0)
            return second ? m_total : Decimal::sub(m_total, -m_fee);
        return m_total;
    }
    if (second)
        return std::nullopt;
    return m_fee < 0 ? Decimal::sub(m_total, -m_fee) : m_total;
}

QString RepeatTaskSubmitState::moneySign() const
{
    const QString code = m_from && m_from->currency ? *m_from->currency : QString();
    return CurrencyHelper::getCurrencySign(code);
}

QString RepeatTaskSubmitState::showMoney(double value) const
{
    MoneyFormatOptions options;
    options.currencySign = moneySign();
    options.decimals = 2;
    return formatMoney(value, options);
}

QString RepeatTaskSubmitState::moneyHintText() const
{
    const QString comma = S::common_comma();
    const QString space = QStringLiteral(" ");
    if (isTwoAssetType(m_type) && m_fee > 0) {
        return S::fee() + space + showMoney(m_fee) + comma + S::transfer_out_real() + space +
               showMoney(m_total) + comma + S::transfer_in() + space +
               showMoney(Decimal::sub(m_total, m_fee));
    }
    // Must come before the plain coupon case below, which tests only the sign and would drop the
    // incoming amount. A coupon of 5 on 100 shows 95 going out and 100 coming in.
    if (isTwoAssetType(m_type) && m_fee < 0) {
        const double coupon = -m_fee;
        return S::coupon_short() + space + showMoney(coupon) + comma + S::transfer_out_real() + space +
               showMoney(Decimal::sub(m_total, coupon)) + comma + S::transfer_in() + space +
               showMoney(m_total);
    }
    if (m_fee < 0) {
        const double coupon = -m_fee;
        return S::coupon_short() + space + showMoney(coupon) + comma + S::spend_real() + space +
               showMoney(Decimal::sub(m_total, coupon));
    }
    return QString();
}

bool RepeatTaskSubmitState::multipleCurrencyHint() const
{
    // The target decides when there is one; the first asset is then not looked at, even if the
    // target has no currency.
    const std::optional<Asset>& asset = m_target ? m_target : m_from;
    if (!asset || !asset->currency || asset->currency->isEmpty())
        return false;
    return *asset->currency != UserApiConfigs::getBaseCurrency();
}

QString RepeatTaskSubmitState::typeAndCategoryText() const
{
    QString text = Bill::getBillTitle(m_type, nullptr, -1, false);
    if (m_category && m_category->name)
        text += QStringLiteral("-") + *m_category->name;
    return text;
}

QString RepeatTaskSubmitState::firstAssetTitle() const
{
    if (m_type == Bill::kIncome)
        return S::repeattask_target_account();
    if (isTwoAssetType(m_type))
        return S::repeattask_out_account();
    return S::repeattask_from_account();
}

QString RepeatTaskSubmitState::secondAssetTitle() const
{
    return S::repeattask_in_account();
}

QString RepeatTaskSubmitState::assetAmountText(bool second) const
{
    const std::optional<Asset>& asset = second ? m_target : m_from;
    if (!asset)
        return QString();
    // A second row without an amount of its own counts as 0 and so shows the bare name.
    const double amount = moneyForAsset(second).value_or(0);
    if (amount == 0)
        return asset->name;
    return asset->name + QStringLiteral("(") +
           (assetIncoming(second) ? QStringLiteral("+") : QStringLiteral("-")) + showMoney(amount) +
           QStringLiteral(")");
}

// The order decides which message the user sees first. The two-asset types leave before the
// category checks, since they carry no category.
QString RepeatTaskSubmitState::checkSave() const
{
    if (!m_start)
        return S::repeattask_start_date_error();
    if (!m_repeat)
        return S::repeattask_repeat_error();
    if (m_end && m_end->count <= 0 && m_end->byDate() && dateOf(m_end->date) < dateOf(m_start))
        return S::error_end_date_before_start_date();
    if (isTwoAssetType(m_type)) {
        if (!m_from || !m_target)
            return S::repeattask_account_error();
        return QString();
    }
    if (!m_category)
        return S::repeattask_type_and_category_error();
    // No book and a category without a book both become -1 and so match. A category without a book
    // is refused once a book is chosen.
    const qint64 bookId = m_book ? m_book->bookid : -1;
    if (m_category->bookId.value_or(-1) != bookId)
        return S::repeattask_category_and_book_not_same();
    return QString();
}

RepeatTask RepeatTaskSubmitState::buildTask(const std::optional<QStringList>& imageKeys, const QDateTime& now,
                                            const QString& userId) const
{
    RepeatTask task;
    // Starting from a copy keeps what the form does not edit, such as the id and the status; only
    // a new template gets its owner and creation time here.
    if (m_task) {
        task = *m_task;
    } else {
        task.userId = userId;
        task.createInSec = now.toSecsSinceEpoch();
    }
    RepeatTaskData data = task.data.value_or(RepeatTaskData());
    task.type = m_type;
    data.start = m_start;
    data.end = m_end;
    data.repeat = m_repeat;
    data.bookId = m_book ? m_book->bookid : -1;
    if (isTwoAssetType(m_type)) {
        data.fromid = m_from ? std::optional<qint64>(m_from->assetId) : std::nullopt;
        data.targetid = m_target ? std::optional<qint64>(m_target->assetId) : std::nullopt;
    } else {
        // A one-asset type may be saved without an account, which is sent as -1, while a missing
        // asset of a two-asset type is sent as none.
        data.fromid = m_from ? m_from->assetId : -1;
        data.cateid = m_category ? m_category->id : std::nullopt;
        data.category = m_category;
    }
    data.money = storedMoney();
    data.fee = m_fee;
    // An empty key list is sent as none, like no list at all.
    data.images = imageKeys && !imageKeys->isEmpty() ? imageKeys : std::nullopt;
    const QString remark = m_remark.trimmed();
    data.remark = remark.isEmpty() ? std::nullopt : std::optional<QString>(remark);
    data.billflag = m_billFlag;
    data.time = m_time ? *m_time : defaultTimeText(now);
    task.data = data;
    return task;
}

QString RepeatTaskSubmitState::defaultTimeText(const QDateTime& now)
{
    // The server reads this unpadded form when no time was chosen.
    return QString::number(now.time().hour()) + QLatin1Char(':') + QString::number(now.time().minute());
}

QString RepeatTaskSubmitState::formatTime(int hour, int minute)
{
    return twoDigits(hour) + QLatin1Char(':') + twoDigits(minute);
}

std::optional<QString> RepeatTaskSubmitState::parseTime(const std::optional<QString>& stored)
{
    if (!stored || stored->isEmpty())
        return std::nullopt;
    const QStringList parts = stored->split(QLatin1Char(':'));
    // Only the number of parts is tested here, not the range of hour and minute; timePickerStart
    // does that.
    if (parts.size() != 2)
        return stored;
    return formatTime(int(parseInt(QJsonValue(parts.at(0)))), int(parseInt(QJsonValue(parts.at(1)))));
}

} // namespace zv
