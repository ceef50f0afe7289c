#include "i18n/s.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/kit/base_page.h"
#include "ui/kit/confirm_code_dialog.h"
#include "ui/kit/simple_choice_dialog.h"
#include "ui/kit/zelvik_dialog.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::test;

namespace {

class BackgroundPage final : public BasePage
{
public:
    explicit BackgroundPage(Key key) : BasePage(key)
    {
        setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(S::bill_list_title(), this), 0, Qt::AlignCenter);
    }
};

std::unique_ptr<QWidget> buildHost(const ScreenshotContext&)
{
    return hostPage(BasePage::create<BackgroundPage>());
}

void showCodeDialog(QWidget* window, const ScreenshotContext&)
{
    setConfirmCodeSource([] { return 7305; });
    showConfirmCodeDialog(hostTop(window), [] {});
    setConfirmCodeSource({});
}

void showChoiceDialog(QWidget* window, const ScreenshotContext&)
{
    showSimpleChoiceDialog(hostTop(window), S::common_setting(), S::weekly_stat_title_setting(),
                           {{S::spend(), {}, {}}, {S::income(), {}, {}}, {S::balance(), {}, {}}});
}

void showLoading(QWidget* window, const ScreenshotContext&)
{
    showLoadingDialog(hostTop(window), {}, false);
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("kit_confirm_code_dialog"), buildHost, showCodeDialog});
ZV_SCREENSHOT_CASE({QStringLiteral("kit_simple_choice_dialog"), buildHost, showChoiceDialog});
ZV_SCREENSHOT_CASE({QStringLiteral("kit_loading_dialog"), buildHost, showLoading});
