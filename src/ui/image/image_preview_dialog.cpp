/*
 * Shows the image page as an overlay filling its whole area. The opener attaches the dialog to the
 * context, creates the page as its child and opens it last, so the page exists by the time the
 * preview appears.
 */
#include "ui/image/image_preview_dialog.h"

#include "ui/image/image_preview_page.h"

#include <QKeyEvent>

namespace zv {

ImagePreviewDialog::ImagePreviewDialog(QWidget* parent) : ModalOverlay(false, parent)
{
    setObjectName(QStringLiteral("ImagePreviewDialog"));
}

ImagePreviewDialog* ImagePreviewDialog::openOver(QWidget* context, QList<FileItemPtr> images, int index)
{
    if (!context)
        return nullptr;
    auto* dialog = new ImagePreviewDialog();
    dialog->attach(context);
    dialog->m_page = BasePage::create<ImagePreviewPage>(std::move(images), index, dialog);
    dialog->open(context);
    return dialog;
}

void ImagePreviewDialog::placeContent()
{
    // The page is created after attach(), so a layout call that comes earlier finds no page yet.
    if (m_page)
        m_page->setGeometry(rect());
}

QRect ImagePreviewDialog::contentGeometry() const
{
    return rect();
}

void ImagePreviewDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && !isClosed()) {
        event->accept();
        close();
        return;
    }
    ModalOverlay::keyPressEvent(event);
}

} // namespace zv
