/*
 * Draws the image panel with no, three and six images, two sheets, the image preview and the load
 * log dialog. The pictures are painted by the code itself and saved to a test folder, so nothing
 * is downloaded for them. images() turns them into file items with mixed upload states, which feed
 * both the panel page and the preview. The panel cases build a whole page, while the others open
 * something on top of a plain backdrop in their second step.
 */
#include "i18n/s.h"
#include "net/upload/file_item.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "support/test_environment.h"
#include "ui/image/image_panel_state.h"
#include "ui/image/image_panel_widget.h"
#include "ui/image/image_location_sheet.h"
#include "ui/image/image_load_log_widget.h"
#include "ui/image/image_preview_page.h"
#include "ui/image/upload_image_tips_sheet.h"
#include "ui/kit/base_page.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/kit/zv_dialog_react.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::test;

namespace {

/// A picked picture: a coloured gradient with a circle, written once per run.
QString pictureFile(int index)
{
    // Created on the first call and shared by all later ones, so a picture with the same index is
    // painted once and then reused.
    static const QString folder = TestEnvironment::newFolder(QStringLiteral("screenshot-images"));
    const QString path = QStringLiteral("%1/picked-%2.png").arg(folder).arg(index);
    if (QFile::exists(path))
        return path;
    QImage image(480, 360, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, 480, 360);
    // The hue moves 53 degrees per index and wraps at 360, so neighbours differ clearly: index 1
    // starts at 53 and ends at 173, index 5 starts at 265 and ends at 25.
    gradient.setColorAt(0, QColor::fromHsv((index * 53) % 360, 160, 230));
    gradient.setColorAt(1, QColor::fromHsv((index * 53 + 120) % 360, 200, 140));
    p.fillRect(image.rect(), gradient);
    p.setBrush(QColor(255, 255, 255, 170));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(160 + index * 30, 150), 70, 70);
    // Painting has to be finished before the image is saved.
    p.end();
    image.save(path);
    return path;
}

FileItemPtr picked(int index, int status)
{
    auto item = std::make_shared<FileItem>();
    item->path = pictureFile(index);
    item->status = status;
    return item;
}

// The failed item appears only for a count of exactly 6. With 3 the states are done, uploading,
// done; with 0 the list is empty.
QList<FileItemPtr> images(int count)
{
    QList<FileItemPtr> items;
    for (int i = 0; i < count; ++i) {
        // The last of six failed; the second still uploads; the others are done.
        if (count == 6 && i == 5) {
            // Has no path, unlike the items from picked(), so there is no local picture to show
            // for it.
            auto failed = std::make_shared<FileItem>();
            failed->status = FileItem::STATUS_FAILED;
            items.append(failed);
        } else {
            items.append(picked(i, i == 1 ? FileItem::STATUS_UPLOADING : FileItem::STATUS_DONE));
        }
    }
    return items;
}

/// A form page with the image row (title and indicator) over the panel.
class ImagePanelPage final : public BasePage
{
public:
    ImagePanelPage(Key key, int count) : BasePage(key)
    {
        setAutoFillBackground(true);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        ZVAppBar::Params bar;
        bar.title = S::bill_image_title();
        column->addWidget(new ZVAppBar(std::move(bar), this));
        // Made before the title row although it sits below it, because the indicator in that row
        // needs the panel's state. The location entry is asked for only when there are no images.
        auto* panel = new ImagePanelWidget({.images = images(count), .withLocationEntry = count == 0}, this);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(16, 12, 16, 0);
        auto* title = new PlainLabel(S::bill_image_title(), this);
        row->addWidget(title);
        row->addStretch();
        row->addWidget(ImagePanelState::buildImageIndicator(this, panel->state(), false));
        column->addLayout(row);
        column->addWidget(panel);
        column->addStretch();
    }
};

std::unique_ptr<QWidget> panelOf(int count)
{
    return hostPage(BasePage::create<ImagePanelPage>(count));
}

void showLocationSheet(QWidget* window, const ScreenshotContext&)
{
    QVERIFY(openSheet(hostTop(window), [](QWidget*) { return new ImageLocationSheet; }));
}

void showTipsSheet(QWidget* window, const ScreenshotContext&)
{
    // The sheet requires a callback; an empty one will do, as nobody presses anything in the
    // picture.
    QVERIFY(openSheet(hostTop(window), [](QWidget*) { return new UploadImageTipsSheet([] {}); }));
}

void showPreview(QWidget* window, const ScreenshotContext&)
{
    hostNavigator(window)->push(BasePage::create<ImagePreviewPage>(images(3), 2));
}

void showLoadLog(QWidget* window, const ScreenshotContext&)
{
    // The addresses are only text for the log; no load is started here.
    auto log = std::make_shared<ImageLoadLog>(QStringLiteral("https://img.zelvik.com/"),
                                              QStringLiteral("https://img.zelvik.com/4f1c2a!webporigin"));
    // The first entry has no total. The next three climb to 182044, at about 36, 72 and 100
    // percent, so the log shows a load from start to end.
    log->addProgress(std::nullopt, 16384);
    log->addProgress(182044, 65536);
    log->addProgress(182044, 131072);
    log->addProgress(182044, 182044);
    ZVDialogReact::Params params;
    params.messageWidget = new ImageLoadLogWidget(log, [] {});
    params.withConfirm = false;
    // Removes the dialog's own padding, so the log widget reaches its edges.
    params.contentPadding = QMargins();
    auto* overlay = new DialogOverlay(true);
    overlay->setBody(new ZVDialogReact(std::move(params)));
    overlay->open(hostTop(window));
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("image_panel_empty"),
                    [](const ScreenshotContext&) { return panelOf(0); },
                    {}});
ZV_SCREENSHOT_CASE({QStringLiteral("image_panel_three"),
                    [](const ScreenshotContext&) { return panelOf(3); },
                    {}});
ZV_SCREENSHOT_CASE({QStringLiteral("image_panel_six"),
                    [](const ScreenshotContext&) { return panelOf(6); },
                    {}});
ZV_SCREENSHOT_CASE({QStringLiteral("image_location_sheet"), hostBackdrop, showLocationSheet});
ZV_SCREENSHOT_CASE({QStringLiteral("upload_image_tips_sheet"), hostBackdrop, showTipsSheet});
ZV_SCREENSHOT_CASE({QStringLiteral("image_preview"), hostBackdrop, showPreview});
ZV_SCREENSHOT_CASE({QStringLiteral("image_load_log"), hostBackdrop, showLoadLog});
