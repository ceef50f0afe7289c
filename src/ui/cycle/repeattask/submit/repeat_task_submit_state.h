#pragma once

#include "model/asset.h"
#include "model/book.h"
#include "model/category.h"
#include "model/repeat_config.h"
#include "model/repeat_end.h"
#include "model/repeat_task.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace zv {

/// The values of the recurring-bill editor while the user edits them, and
/// everything that follows from them without widgets or the server: the
/// amounts per asset, the row texts, the checks of a save and the template
/// it sends.
///
/// The amount pair is (total T, fee F): F > 0 a fee, F < 0 a coupon of -F.
/// What is stored is the net amount: T - F for a transfer or repayment with
/// a fee, T - C with a coupon for every type, T otherwise.
class RepeatTaskSubmitState final
{
public:
    static constexpr int kRemarkLimit = 100;

    /// One entry of the type sheet: the stored bill type and the category
    /// kind it opens (none for the two-asset types).
    struct TypeOption
    {
        int billType;
        std::optional<int> categoryKind;
    };
    /// The type sheet's entries in their order.
    static const QList<TypeOption>& typeOptions();
    static QStringList typeOptionTexts();

    /// A new template (`task` none) or the one being edited.
    explicit RepeatTaskSubmitState(std::optional<RepeatTask> task = std::nullopt);

    bool isEdit() const { return m_task.has_value(); }
    /// The template as the page was opened with it; never changed by a save.
    const std::optional<RepeatTask>& task() const { return m_task; }
    /// The template as the server now holds it; the form keeps its values.
    void setTask(const RepeatTask& task) { m_task = task; }
    /// Takes the status of a saved or toggled template.
    void setTaskStatus(std::optional<int> status);

    const std::optional<QString>& start() const { return m_start; }
    /// False (nothing changes) when the date falls after an end date.
    bool setStart(const QDate& date);
    const std::optional<RepeatConfig>& repeat() const { return m_repeat; }
    void setRepeat(const RepeatConfig& repeat) { m_repeat = repeat; }
    const std::optional<RepeatEnd>& end() const { return m_end; }
    void setNeverEnd() { m_end.reset(); }
    /// False (nothing changes) when the date lies before the start.
    bool setEndDate(const QDate& date);
    /// The confirmed text of the count dialog; false (and the old end kept)
    /// unless it reads as an integer above 0.
    bool setEndCountText(const QString& text);

    const std::optional<Book>& book() const { return m_book; }
    void setBook(const std::optional<Book>& book) { m_book = book; }
    int billType() const { return m_type; }
    /// The type sheet's choice at `position`: the type, then the second asset
    /// and a fee cleared for the one-asset types, the category cleared for
    /// the two-asset ones. Answers the category kind to choose from next, or
    /// none.
    std::optional<int> chooseTypeAt(int position);
    const std::optional<Category>& category() const { return m_category; }
    void setCategory(const std::optional<Category>& category) { m_category = category; }
    const std::optional<Asset>& fromAsset() const { return m_from; }
    const std::optional<Asset>& targetAsset() const { return m_target; }
    /// False (the old asset kept) when `asset` is the other row's asset.
    bool chooseAsset(bool second, const std::optional<Asset>& asset);
    void setFromAsset(const std::optional<Asset>& asset) { m_from = asset; }
    void setTargetAsset(const std::optional<Asset>& asset) { m_target = asset; }

    const std::optional<QString>& time() const { return m_time; }
    void setTime(int hour, int minute) { m_time = formatTime(hour, minute); }
    /// The time text as sent (a save without a chosen time keeps its default).
    void setTimeText(const QString& text) { m_time = text; }
    /// Where the time picker starts: today at the set time, or now.
    QDateTime timePickerStart(const QDateTime& now) const;
    int billFlag() const { return m_billFlag; }
    void setBillFlag(int flag) { m_billFlag = flag; }
    double total() const { return m_total; }
    double fee() const { return m_fee; }
    void setMoney(double total, double fee)
    {
        m_total = total;
        m_fee = fee;
    }
    const QString& remark() const { return m_remark; }
    void setRemark(const QString& remark) { m_remark = remark.left(kRemarkLimit); }
    /// The image keys the template was opened with.
    const QStringList& storedImages() const { return m_storedImages; }

    static bool isTwoAssetType(int type) { return type == 2 || type == 3; }
    /// The net amount stored as "money".
    double storedMoney() const;
    /// The amount of the first or the second asset row; none for a second
    /// row of a one-asset type.
    std::optional<double> moneyForAsset(bool second) const;
    /// The currency sign of the first asset, the base currency's without one.
    QString moneySign() const;
    /// The money text of an amount: two decimals, no type sign.
    QString showMoney(double value) const;
    /// The fee or coupon line under the amount; empty without a fee or coupon.
    QString moneyHintText() const;
    /// Whether the rate note follows the hint (an asset in a foreign currency).
    bool multipleCurrencyHint() const;
    /// The type row's text: the type's title, "-" and the category's name.
    QString typeAndCategoryText() const;
    /// The titles of the asset rows and their choosers.
    QString firstAssetTitle() const;
    QString secondAssetTitle() const;
    /// The trailing text of an asset row: the name, then "(+x)" or "(-x)"
    /// when the row's amount is not 0; empty without an asset.
    QString assetAmountText(bool second) const;
    bool assetIncoming(bool second) const { return second || m_type == 1; }

    /// The first failed check of a save as its toast; empty when it may go on.
    QString checkSave() const;
    /// The template to send: a copy of the edited one (or a new one with
    /// `nowSec` and `userId`) carrying the form's values. `now` gives the
    /// default time text when none is set.
    RepeatTask buildTask(const std::optional<QStringList>& imageKeys, const QDateTime& now,
                         const QString& userId) const;
    /// The default time text of a save without a chosen time: hour and
    /// minute without leading zeros ("9:5").
    static QString defaultTimeText(const QDateTime& now);
    /// The hour and minute with two digits each ("09:05").
    static QString formatTime(int hour, int minute);
    /// A stored time as the form keeps it: "9:5" becomes "09:05"; an empty
    /// one none; one that is not hour:minute stays as it is.
    static std::optional<QString> parseTime(const std::optional<QString>& stored);

private:
    std::optional<RepeatTask> m_task;
    std::optional<QString> m_start;
    std::optional<RepeatConfig> m_repeat;
    std::optional<RepeatEnd> m_end;
    std::optional<Book> m_book;
    int m_type = 0;
    std::optional<Category> m_category;
    std::optional<Asset> m_from;
    std::optional<Asset> m_target;
    std::optional<QString> m_time;
    QStringList m_storedImages;
    int m_billFlag = 0;
    double m_total = 0;
    double m_fee = 0;
    QString m_remark;
};

} // namespace zv
