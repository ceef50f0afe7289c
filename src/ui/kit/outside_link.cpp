/*
 * Hands an address to the system and, when that fails, leaves the user with its text in a dialog
 * or a toast. The address may be rewritten first, and that form is then the one opened, checked
 * and shown. A failure reaches the user only when the opener's rules allow the address; the
 * returned bool speaks of the opening alone.
 */
#include "ui/kit/outside_link.h"

#include "core/clipboard.h"
#include "core/package_utils.h"
#include "core/shared_functions.h"
#include "core/toast.h"
#include "core/url_opener.h"
#include "i18n/s.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/zv_dialog_react.h"

#include <QApplication>
#include <QUrl>

namespace zv {

namespace {

bool isMailLink(const QUrl& url)
{
    return url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool OutsideLink::open(QWidget* context, const QString& url, bool beautyUrl)
{
    const QString address = beautyUrl ? PackageUtils::beautyWebUrl(url) : url;
    if (openUrl(address, false))
        return true;
    if (UrlOpener::mayOpen(QUrl(address)))
        showNotOpened(context, address);
    return false;
}

QString OutsideLink::copiedText(const QString& address)
{
    const QUrl url(address);
    // The path of a mail link is the part between the scheme and any query, so a subject after the
    // `?` is dropped and percent escapes become plain characters.
    return isMailLink(url) ? url.path(QUrl::FullyDecoded) : address;
}

DialogOverlay* OutsideLink::showNotOpened(QWidget* context, const QString& address)
{
    const QString text = copiedText(address);
    const QString message = (isMailLink(QUrl(address)) ? S::link_not_opened_mail() : S::link_not_opened_web()) +
                            QStringLiteral("\n\n") + text;
    QWidget* host = context ? context : QApplication::activeWindow();
    if (!host) {
        toast(message);
        return nullptr;
    }
    ZVDialogReact::Params params;
    params.title = S::link_not_opened_title();
    params.message = message;
    params.confirmText = S::common_copy();
    params.cancelText = S::common_close();
    // Holds its own copy of the text, since Copy is pressed after this function has returned.
    params.onConfirm = [text] {
        Clipboard::instance().setText(text);
        toast(S::common_copied());
    };
    auto* overlay = new DialogOverlay(true);
    overlay->setObjectName(QStringLiteral("linkNotOpenedDialog"));
    overlay->attach(host);
    overlay->setBody(new ZVDialogReact(std::move(params)));
    overlay->open(host);
    return overlay;
}

} // namespace zv
