#include "ui/book/submit/cover_crop_dialog.h"

#include "ui/imagecrop/image_crop_page.h"
#include "ui/kit/base_page.h"

#include <QAbstractButton>
#include <QPointer>

namespace zv {

CoverCropDialog::CoverCropDialog(QWidget* parent) : ModalOverlay(false, parent)
{
    setObjectName(QStringLiteral("CoverCropDialog"));
}

CoverCropDialog* CoverCropDialog::openOver(QWidget* context, const QString& path, int width, int height)
{
    if (!context)
        return nullptr;
    auto* dialog = new CoverCropDialog();
    dialog->attach(context);
    dialog->m_page = BasePage::create<ImageCropPage>(path, width, height, dialog);
    // The page would pop itself with the file; here the layer keeps the file and closes.
    QObject::disconnect(dialog->m_page->saveButton(), nullptr, dialog->m_page, nullptr);
    connect(dialog->m_page->saveButton(), &QAbstractButton::clicked, dialog, [dialog] { dialog->save(); });
    dialog->open(context);
    return dialog;
}

QCoro::Task<std::optional<QString>> CoverCropDialog::crop(QWidget* context, QString path, int width,
                                                          int height)
{
    QPointer<CoverCropDialog> dialog = openOver(context, path, width, height);
    if (!dialog)
        co_return std::nullopt;
    // Shared, not read from the layer: a layer that goes with its window is half destroyed when it tells.
    auto result = std::make_shared<std::optional<QString>>();
    dialog->m_out = result;
    co_await ModalOverlay::waitClosed(dialog);
    co_return *result;
}

void CoverCropDialog::save()
{
    if (isClosed() || !m_page)
        return;
    if (const std::optional<QString> file = m_page->cropToFile()) {
        m_result = file;
        if (m_out)
            *m_out = file;
        close();
    }
}

void CoverCropDialog::placeContent()
{
    if (m_page)
        m_page->setGeometry(rect());
}

QRect CoverCropDialog::contentGeometry() const
{
    return rect();
}

} // namespace zv
