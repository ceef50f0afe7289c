#pragma once

#include "ui/share/share_card_params.h"
#include "ui/share/year_card_theme.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QTemporaryDir;
class QWidget;

namespace zv {

class YearCardConfig;
class YearCardLoader;

/// What the share card page shows and does: the card data (through its
/// loader), whether the totals are shown, the theme, and saving or sharing
/// the card as a PNG.
///
/// Save and share run one at a time: while one runs `busy` is true and a
/// second does nothing. Each that reaches the capture reports one
/// "ShareYearCard" event, whether or not a picture was written. Sharing
/// writes into a private folder (only this user may enter it) that the state
/// owns and removes with itself, so no card is left behind when the page
/// closes. `changed` tells the view to show the state again.
class ShareCardPageState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShareCardPageState)

public:
    /// Captures the card as PNG bytes; empty when there is no picture.
    using Capture = std::function<QByteArray()>;

    explicit ShareCardPageState(ShareCardParams params, QObject* parent = nullptr);
    ~ShareCardPageState() override;

    YearCardLoader& loader() const { return *m_loader; }
    /// The card data once loaded; null before and after a failed load.
    YearCardConfig* config() const;
    int dataMode() const { return m_dataMode; }
    int themeIndex() const { return m_themeIndex; }
    const YearCardTheme& theme() const { return m_theme; }
    bool busy() const { return m_busy; }

    void setCapture(Capture capture) { m_capture = std::move(capture); }

    /// Shows or hides the two totals on the card.
    void toggleData();
    /// The next theme, after the last the first again.
    void toggleStyle();

    /// "Zelvik-ShareCard-" with today's year (not the card's) and ".png".
    static QString getSavedFileName();

    /// Asks where to save, captures the card there and says whether it worked.
    QCoro::Task<void> onSave(QWidget* context);
    /// Captures the card into the private folder and hands it to the share sheet.
    QCoro::Task<void> onShare(QWidget* context);

    /// The private folder sharing writes into; none when it cannot be made.
    std::optional<QString> shareFolder();

Q_SIGNALS:
    void changed();

private:
    /// Save: the chosen path, none when cancelled or the dialog failed.
    /// Share: the private folder, none without one.
    QCoro::Task<std::optional<QString>> getImageSavePath(QWidget* context, bool forSave);
    /// Writes the card to `target` (save) or into `target`'s folder (share);
    /// the written path, none on failure.
    std::optional<QString> capturePNG(const QString& target, bool forSave);
    void setBusy(bool busy);

    std::unique_ptr<YearCardLoader> m_loader;
    int m_dataMode = 1;
    int m_themeIndex = 0;
    YearCardTheme m_theme;
    bool m_busy = false;
    Capture m_capture;
    std::unique_ptr<QTemporaryDir> m_shareFolder;
};

} // namespace zv
