#pragma once

#include "ui/asset/debtloan/debt_bill_row_set.h"
#include "net/upload/file_item.h"
#include "ui/kit/base_page.h"

#include <optional>

class QVBoxLayout;

namespace zv {

class ImagePanelState;
class ImagePanelWidget;
class OptionEditItem;
class ProcessButton;

/// What the forms of a debt bill (adding to a debt or loan, repaying it)
/// share: the name, amount and remark fields their pages make, the image
/// row with its panel, the book, account and date rows, and "Save", which
/// hands the images to the form. A tap beside the fields puts the keyboard
/// away.
class DebtBillFormPage : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DebtBillFormPage)

public:
    OptionEditItem* nameItem() const { return m_name; }
    OptionEditItem* amountItem() const { return m_amount; }
    OptionEditItem* remarkItem() const { return m_remark; }
    ImagePanelWidget* imagePanel() const { return m_imagePanel; }
    ListTileWithLongTrailing* bookRow() const { return m_billRows ? m_billRows->bookRow() : nullptr; }
    ListTileWithLongTrailing* accountRow() const { return m_billRows ? m_billRows->accountRow() : nullptr; }
    ListTileWithLongTrailing* dateRow() const { return m_billRows ? m_billRows->dateRow() : nullptr; }
    ProcessButton* saveButton() const { return m_save; }

    void onSave();
    void toggleImagePanel();

protected:
    DebtBillFormPage(Key key, QWidget* parent);

    /// Closes the form's rows: the image row and its panel (open when the
    /// bill has images), a gap, then the book, account and date rows of `form`.
    template <class Form>
    void addImagesAndBillRows(Form* form, QWidget* holder, QVBoxLayout* rows, const QString& imageTitle,
                              const QList<FileItemPtr>& images, const DebtBillRowSet::Texts& texts)
    {
        addImages(holder, rows, imageTitle, images);
        m_billRows.emplace(this, holder, rows, form, texts);
        closeRows(rows);
    }
    void refreshBillRows(const Book& book, const std::optional<Asset>& account, const QString& timeText);
    void hideSoftKeyboard();
    /// Saves the form with the panel's images.
    virtual void save(ImagePanelState* images) = 0;

    void mousePressEvent(QMouseEvent* event) override;

    OptionEditItem* m_name = nullptr;
    OptionEditItem* m_amount = nullptr;
    OptionEditItem* m_remark = nullptr;
    ProcessButton* m_save = nullptr;

private:
    void addImages(QWidget* holder, QVBoxLayout* rows, const QString& title, const QList<FileItemPtr>& images);
    static void closeRows(QVBoxLayout* rows);
    void refreshImageIndicator();

    QWidget* m_imageIndicatorHolder = nullptr;
    ImagePanelWidget* m_imagePanel = nullptr;
    std::optional<DebtBillRowSet> m_billRows;
};

} // namespace zv
