/*
 * Turns a share request into a clipboard copy: an image file is decoded, placed on the clipboard
 * and announced with a toast. Callers reach whichever service is current through one process-wide
 * pointer, which starts at the built-in object.
 */
#include "ui/share/share_service.h"

#include "core/clipboard.h"
#include "core/toast.h"
#include "i18n/s.h"

#include <QImage>

namespace zv {

namespace {

class ClipboardShareService final : public ShareService
{
public:
    QCoro::Task<Status> shareFile(QWidget* context, QString path, QString mimeType, QString text) override
    {
        Q_UNUSED(context)
        Q_UNUSED(text)
        if (!mimeType.startsWith(QLatin1String("image/")))
            co_return Status::Unavailable;
        // The type is only the caller's claim, so decoding decides: a missing or damaged file
        // gives a null image and leaves the clipboard untouched.
        const QImage image(path);
        if (image.isNull())
            co_return Status::Unavailable;
        Clipboard::instance().setImage(image);
        toast(S::share_card_copied());
        co_return Status::Done;
    }
};

ClipboardShareService g_clipboardShareService;
ShareService* g_shareService = &g_clipboardShareService;

} // namespace

ShareService& ShareService::instance()
{
    return *g_shareService;
}

void ShareService::setInstance(ShareService* service)
{
    g_shareService = service ? service : &g_clipboardShareService;
}

} // namespace zv
