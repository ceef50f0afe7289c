#pragma once

#include "ui/share/share_card_params.h"
#include "ui/share/year_card_config.h"

#include <QObject>
#include <QString>
#include <optional>

namespace zv {

/// Makes the card data of a share card: the statistics' figures, then the
/// year's installment plans in the card's ledgers, one of which may be the
/// largest expense. Runs once per page, so every opening reads the data
/// again.
///
/// `stateChanged` tells that the load moved from `Loading` to `Done` (the
/// config is there) or `Failed` (nobody is signed in, or the plans could not
/// be read; `error()` says which).
class YearCardLoader final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YearCardLoader)

public:
    enum class State
    {
        Loading,
        Done,
        Failed,
    };

    /// The config, or why there is none.
    struct Result
    {
        std::optional<YearCardConfig> config;
        QString error;
    };

    explicit YearCardLoader(ShareCardParams params, QObject* parent = nullptr);

    /// The card data of the params, read now.
    static Result load(const ShareCardParams& params);

    /// Loads on the next turn of the event loop, so the loading state shows first.
    void start();
    State state() const { return m_state; }
    /// The config once done; the page changes its `dataMode` in place.
    std::optional<YearCardConfig>& config() { return m_config; }
    const QString& error() const { return m_error; }
    const ShareCardParams& params() const { return m_params; }

Q_SIGNALS:
    void stateChanged(zv::YearCardLoader::State state);

private:
    void run();

    ShareCardParams m_params;
    State m_state = State::Loading;
    std::optional<YearCardConfig> m_config;
    QString m_error;
};

} // namespace zv
