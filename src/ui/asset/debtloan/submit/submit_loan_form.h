#pragma once

#include "model/asset.h"
#include "model/book.h"
#include "ui/asset/debtloan/submit/submit_loan_presenter_impl.h"
#include "ui/asset/debtloan/submit/submit_loan_view.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <optional>

namespace zv {

class ImagePanelState;

/// The entry and the saving of the debt and loan form, without widgets: a
/// new debt (sub-type 51) or loan (52) with its amount, remark, images, book
/// and account, or an existing one whose name, dates and counting switch
/// change.
///
/// An edit works on a copy of the given asset: the caller's asset, and any
/// other holder of it, sees the change only through "asset.submit" once the
/// server has taken it.
class SubmitLoanForm final : public QObject, public SubmitLoanView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SubmitLoanForm)

public:
    static constexpr int kNameLimit = 30;
    static constexpr int kMoneyLimit = 12;
    static constexpr int kRemarkLimit = 500;

    /// A field that a refused save puts the focus on.
    enum class Field
    {
        Name,
        Amount,
    };
    Q_ENUM(Field)

    /// What a save sends.
    struct Request
    {
        Book book;
        Asset asset;
        QJsonObject extra;
        std::optional<Asset> account;
    };

    SubmitLoanForm(int assetSType, std::optional<Asset> editAsset, QObject* parent = nullptr);

    bool isEdit() const { return m_edit.has_value(); }
    /// A debt: the edited asset's sub-type is 51, else the given one is;
    /// anything else is a loan.
    bool isDebt() const;
    QString title() const;
    /// The edited copy; none for a new one.
    const std::optional<Asset>& editAsset() const { return m_edit; }

    // The entry.
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QString amountText() const { return m_amount; }
    void setAmountText(const QString& text) { m_amount = text; }
    QString remark() const { return m_remark; }
    void setRemark(const QString& remark) { m_remark = remark; }
    const std::optional<Asset>& account() const { return m_account; }
    /// False, and no `changed`, when it is the account already chosen.
    bool setAccount(const std::optional<Asset>& account);
    const Book& book() const { return m_book; }
    void setBook(const Book& book);
    const QDateTime& startDate() const { return m_start; }
    void setStartDate(const QDateTime& date);
    const std::optional<QDateTime>& endDate() const { return m_end; }
    void setEndDate(const QDateTime& date);
    bool includeInTotal() const { return m_include; }
    void setIncludeInTotal(bool on);
    bool isSaving() const { return m_saving; }

    /// "yyyy-MM-dd" of a date; "Please select" for none.
    static QString timeText(const std::optional<QDateTime>& date);
    /// The pickers' bounds: 1 January eight years back; the first day of
    /// next month for the start date; the first day of this month five
    /// years ahead for the end date.
    static QDateTime earliestDate();
    static QDateTime latestStartDate();
    static QDateTime latestEndDate();

    /// The checks of a save, in their order, and what it would send; none
    /// (after the toast, and `focusRequested` for a field) when a check
    /// fails. `images` is the image panel, null when it was never opened.
    std::optional<Request> buildRequest(const ImagePanelState* images);
    /// Ignored while saving; otherwise the checks, then the saving flag and
    /// the presenter's submit. False when nothing was sent.
    bool save(const ImagePanelState* images);

    void onSubmit(bool success) override;

Q_SIGNALS:
    void changed();
    void savingChanged(bool saving);
    void focusRequested(zv::SubmitLoanForm::Field field);
    /// The server took the save: the form closes.
    void submitted();

private:
    static std::optional<QDateTime> parseDate(const std::optional<QString>& text);
    void setSaving(bool saving);

    int m_assetSType;
    std::optional<Asset> m_edit;
    QString m_name;
    QString m_amount;
    QString m_remark;
    std::optional<Asset> m_account;
    Book m_book;
    QDateTime m_start;
    std::optional<QDateTime> m_end;
    bool m_include = true;
    bool m_saving = false;
    SubmitLoanPresenterImpl m_presenter;
};

} // namespace zv
