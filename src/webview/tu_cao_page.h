#pragma once

#include "webview/base_web_view_page.h"

namespace zv {

/// The feedback service's page of an "open_txc" link, posted the
/// description of the user and the client; where the engine cannot run,
/// the native feedback form takes its place.
class TuCaoPage final : public BaseWebViewPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TuCaoPage)

public:
    TuCaoPage(Key key, const GotoPageArgs& args, QWidget* parent = nullptr);

protected:
    void openFallback(QWidget* context) override;
};

} // namespace zv
