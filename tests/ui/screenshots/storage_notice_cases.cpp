// The notices about the database and the key file, as start-up posts them
// over the main window. The message box is a window of its own; here it is
// laid inside the host window so that the grab shows it where it opens.

#include "app/app_notices.h"
#include "app/database_notices.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"

#include <QMessageBox>

using namespace zv;
using namespace zv::test;

namespace {

void showNotice(QWidget* window, const QString& text)
{
    AppNotices::setWindow(window);
    AppNotices::post(text);
    AppNotices::setWindow(nullptr);
    auto* box = window->findChild<QMessageBox*>(QStringLiteral("AppNotice"));
    if (!box)
        return;
    box->setWindowFlags(Qt::Widget);
    box->setMaximumWidth(window->width() - 24);
    box->adjustSize();
    box->move((window->width() - box->width()) / 2, (window->height() - box->height()) / 2);
    box->show();
    box->raise();
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("storage_notice_busy"), hostBackdrop,
                    [](QWidget* window, const ScreenshotContext&) {
                        showNotice(window, DatabaseNotices::databaseText(DBProvider::Notice::Busy));
                    }});
ZV_SCREENSHOT_CASE({QStringLiteral("storage_notice_read_only"), hostBackdrop,
                    [](QWidget* window, const ScreenshotContext&) {
                        showNotice(window, DatabaseNotices::databaseText(DBProvider::Notice::ReadOnly));
                    }});
ZV_SCREENSHOT_CASE({QStringLiteral("storage_notice_folder_read_only"), hostBackdrop,
                    [](QWidget* window, const ScreenshotContext&) {
                        showNotice(window, DatabaseNotices::databaseText(DBProvider::Notice::FolderReadOnly));
                    }});
ZV_SCREENSHOT_CASE({QStringLiteral("storage_notice_new_key"), hostBackdrop,
                    [](QWidget* window, const ScreenshotContext&) {
                        showNotice(window, DatabaseNotices::keyReplacedText(
                                               QStringLiteral("/home/me/.local/share/Zelvik/Zelvik/"
                                                              "settings.key.unreadable-20260315-091500")));
                    }});
