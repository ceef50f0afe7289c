/*
 * Draws a sheet at its normal and its full height, and a warning dialog, over a plain backdrop.
 * Both sheets are filled by the same builder function, so their pictures differ only in the height
 * option.
 */
#include "i18n/s.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/kit/base_page.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/zv_dialog_react.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::test;

namespace {

// Passed to openSheet() as the builder, which fixes its signature. The context goes unused because
// the caller takes over the returned widget.
QWidget* sheetContent(QWidget* context)
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 16);
    layout->setSpacing(0);
    layout->addWidget(buildSheetTitle(S::common_setting(), content));
    for (const QString& text : {S::spend(), S::income(), S::balance(), S::weekly_stat_title_setting()}) {
        auto* row = new QLabel(text, content);
        row->setStyleSheet(QStringLiteral("QLabel { padding: 12px 16px; }"));
        // The layout gets the widget that divideWidget() returns for the row, not the row itself.
        layout->addWidget(divideWidget(row));
    }
    Q_UNUSED(context)
    return content;
}

void showPlainSheet(QWidget* window, const ScreenshotContext&)
{
    QWidget* page = hostTop(window);
    QVERIFY(zv::openSheet(page, sheetContent));
}

void showFullHeightSheet(QWidget* window, const ScreenshotContext&)
{
    QWidget* page = hostTop(window);
    QVERIFY(zv::openSheet(page, sheetContent, {.isFullHeight = true}));
}

void showWarningDialog(QWidget* window, const ScreenshotContext&)
{
    QWidget* page = hostTop(window);
    ZVDialogReact::Params params;
    params.title = S::common_warning();
    params.message = S::clear_book_confirm_msg() + S::common_money_space() + QStringLiteral("4821");
    auto* overlay = new DialogOverlay(true);
    // The params are moved into the dialog and must not be read afterwards. The body is set before
    // open(), so the overlay has its content when it appears.
    overlay->setBody(new ZVDialogReact(std::move(params)));
    overlay->open(page);
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("kit_sheet"), hostBackdrop, showPlainSheet});
ZV_SCREENSHOT_CASE({QStringLiteral("kit_sheet_full_height"), hostBackdrop, showFullHeightSheet});
ZV_SCREENSHOT_CASE({QStringLiteral("kit_dialog"), hostBackdrop, showWarningDialog});
