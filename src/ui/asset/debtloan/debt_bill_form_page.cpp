/*
 * Keeps the shared part of a debt form in step with its image panel and its book, account and date
 * rows. The indicator in the image row is rebuilt whenever the panel's items change or the panel
 * opens or closes. The panel exists only after addImages has run, and both onSave and
 * toggleImagePanel use it without a check, so a derived page builds its rows first.
 */
#include "ui/asset/debtloan/debt_bill_form_page.h"

#include "ui/asset/debtloan/debt_form_sheets.h"
#include "ui/image/image_panel_state.h"
#include "ui/image/image_panel_widget.h"
#include "ui/kit/option/list_tile_with_long_trailing.h"

#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kBillRowsGap = 12;

} // namespace

DebtBillFormPage::DebtBillFormPage(Key key, QWidget* parent) : BasePage(key, parent) {}

void DebtBillFormPage::addImages(QWidget* holder, QVBoxLayout* rows, const QString& title,
                                 const QList<FileItemPtr>& images)
{
    rows->addWidget(DebtFormSheets::buildImageRow(title, holder, &m_imageIndicatorHolder,
                                                  [this] { toggleImagePanel(); }));
    m_imagePanel = new ImagePanelWidget({.images = images}, holder);
    m_imagePanel->setVisible(!images.isEmpty());
    connect(m_imagePanel->state(), &ImagePanelState::itemsChanged, this,
            &DebtBillFormPage::refreshImageIndicator);
    rows->addWidget(m_imagePanel);
    // Fills the indicator for the first time; it must follow the creation of both the holder and
    // the panel, since the refresh does nothing while either is null.
    refreshImageIndicator();
    rows->addSpacing(kBillRowsGap);
}

void DebtBillFormPage::closeRows(QVBoxLayout* rows)
{
    rows->addStretch(1);
}

void DebtBillFormPage::refreshBillRows(const Book& book, const std::optional<Asset>& account,
                                       const QString& timeText)
{
    // The row set is empty until addImagesAndBillRows creates it, so an earlier refresh is
    // ignored.
    if (m_billRows)
        m_billRows->refresh(book, account, timeText);
}

void DebtBillFormPage::refreshImageIndicator()
{
    DebtFormSheets::refreshImageIndicator(m_imageIndicatorHolder, m_imagePanel, this);
}

void DebtBillFormPage::onSave()
{
    hideSoftKeyboard();
    save(m_imagePanel->state());
}

void DebtBillFormPage::toggleImagePanel()
{
    hideSoftKeyboard();
    // isHidden reads the panel's own flag, whereas isVisible would also be false while the page
    // itself is not on screen.
    m_imagePanel->setVisible(m_imagePanel->isHidden());
    refreshImageIndicator();
}

void DebtBillFormPage::hideSoftKeyboard()
{
    DebtFormSheets::hideSoftKeyboard(this);
}

void DebtBillFormPage::mousePressEvent(QMouseEvent* event)
{
    hideSoftKeyboard();
    BasePage::mousePressEvent(event);
}

} // namespace zv
