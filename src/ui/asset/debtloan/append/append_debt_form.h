#pragma once

#include "model/asset.h"
#include "model/bill.h"
#include "model/book.h"
#include "net/upload/file_item.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <optional>

namespace zv {

class ImagePanelState;

/// The entry and saving of the form that adds a borrowing to a debt or a
/// lending to a loan (`debt` given), or edits such a bill (`editBill`, type
/// 6 or 7) without widgets. An edited bill keeps its book unless the user
/// picks another one.
class AppendDebtForm final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppendDebtForm)

public:
    static constexpr int kMoneyLimit = 12;
    static constexpr int kRemarkLimit = 500;

    AppendDebtForm(std::optional<Asset> debt, std::optional<Bill> editBill, QObject* parent = nullptr);

    bool isEdit() const { return m_editBill.has_value(); }
    /// Editing: the bill is a borrowing (6); adding: the asset is a debt (51).
    bool isDebt() const;
    QString title() const;

    /// The debt or loan asset; none while an edited bill's asset is not read
    /// yet or is gone.
    const std::optional<Asset>& debt() const { return m_debt; }
    QString name() const { return m_debt ? m_debt->name : QString(); }
    QString amountText() const { return m_amount; }
    void setAmountText(const QString& text) { m_amount = text; }
    QString remark() const { return m_remark; }
    void setRemark(const QString& text) { m_remark = text; }
    const std::optional<Asset>& account() const { return m_account; }
    /// False, and no `changed`, for the account already chosen.
    bool setAccount(const std::optional<Asset>& account);
    const Book& book() const { return m_book; }
    void setBook(const Book& book);
    bool bookChosen() const { return m_bookChosen; }
    const QDateTime& date() const { return m_date; }
    void setDate(const QDateTime& date);
    /// Whether bill times carry a time of day (the user's switch).
    bool timeOpen() const { return m_timeOpen; }
    QString timeText() const;
    /// The images of an edited bill, as stored items of the panel.
    const QList<FileItemPtr>& initialImages() const { return m_images; }
    bool isSaving() const { return m_saving; }

    /// Reads the edited bill's accounts from the table (after the first
    /// frame): when its debt or loan asset is found, it and the bill's other
    /// account (possibly none) become the form's. Nothing when appending.
    void loadInitChoosedAsset();

    /// The amount text of a stored amount: the shortest decimal form with at
    /// least one decimal ("100.0"), with the user's decimal symbol.
    static QString amountTextOf(double money);

    /// The checks, then the local writes and the push; false when nothing
    /// was written (a toast said why). Ignored while saving.
    bool save(const ImagePanelState* images);

Q_SIGNALS:
    void changed();
    void savingChanged(bool saving);
    void amountFocusRequested();
    /// The save was written: the form closes.
    void finished();

private:
    std::optional<Asset> m_debt;
    std::optional<Bill> m_editBill;
    QString m_amount;
    QString m_remark;
    std::optional<Asset> m_account;
    Book m_book;
    bool m_bookChosen = false;
    QDateTime m_date;
    bool m_timeOpen = false;
    QList<FileItemPtr> m_images;
    bool m_saving = false;
};

} // namespace zv
