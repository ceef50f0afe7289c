/*
 * Holds the share page's state and turns the card into a PNG file for saving or sharing. `onSave`
 * and `onShare` are coroutines: each gets a target from `getImageSavePath`, sets busy, lets
 * `capturePNG` call the page's capture and write the bytes, then logs the event and clears busy.
 * The page or this object may be gone after a wait, so both guard themselves with QPointers.
 * Toggles and busy changes end in `changed`, which makes the view read the state again.
 */
#include "ui/share/share_card_page_state.h"

#include "core/clock.h"
#include "core/log_event.h"
#include "core/toast.h"
#include "i18n/s.h"
#include "ui/image/save_file_dialog.h"
#include "ui/share/share_service.h"
#include "ui/share/year_card_config.h"
#include "ui/share/year_card_loader.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

namespace zv {

namespace {

const QString kShareEvent = QStringLiteral("ShareYearCard");
const QString kPngType = QStringLiteral("image/png");

} // namespace

ShareCardPageState::ShareCardPageState(ShareCardParams params, QObject* parent)
    : QObject(parent), m_loader(std::make_unique<YearCardLoader>(std::move(params))),
      m_theme(YearCardTheme::getTheme(0))
{
    connect(m_loader.get(), &YearCardLoader::stateChanged, this, [this] {
        // The mode is taken over before `changed` goes out, so the view compares its card with the
        // mode of the loaded data.
        if (YearCardConfig* c = config())
            m_dataMode = c->dataMode;
        Q_EMIT changed();
    });
}

ShareCardPageState::~ShareCardPageState() = default;

YearCardConfig* ShareCardPageState::config() const
{
    // The pointer leads into the loader's own optional, so it must not be kept beyond the loader
    // or across a change of its config.
    std::optional<YearCardConfig>& c = m_loader->config();
    return c ? &*c : nullptr;
}

void ShareCardPageState::toggleData()
{
    // The mode lives in two places: the card is built from the config, while the page compares
    // `m_dataMode` to see whether to rebuild. Both must change before the signal.
    m_dataMode =
        m_dataMode == YearCardConfig::kShowTotals ? YearCardConfig::kHideTotals : YearCardConfig::kShowTotals;
    if (YearCardConfig* c = config())
        c->dataMode = m_dataMode;
    Q_EMIT changed();
}

void ShareCardPageState::toggleStyle()
{
    // The index is not wrapped here; each switch gives a new number, which is how the page notices
    // it.
    ++m_themeIndex;
    m_theme = YearCardTheme::getTheme(m_themeIndex);
    Q_EMIT changed();
}

QString ShareCardPageState::getSavedFileName()
{
    return QStringLiteral("Zelvik-ShareCard-") + QString::number(Clock::instance().now().date().year()) +
           QStringLiteral(".png");
}

void ShareCardPageState::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT changed();
}

std::optional<QString> ShareCardPageState::shareFolder()
{
    // Made on the first share and reused for later ones. After a failure the member stays null, so
    // the next share tries again.
    if (!m_shareFolder) {
        auto folder = std::make_unique<QTemporaryDir>();
        if (!folder->isValid()) {
            qWarning().noquote() << "share card: no private folder:" << folder->errorString();
            return std::nullopt;
        }
        // Only this user may read a card on its way to the share sheet.
        QFile::setPermissions(folder->path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_shareFolder = std::move(folder);
    }
    return m_shareFolder->path();
}

QCoro::Task<std::optional<QString>> ShareCardPageState::getImageSavePath(QWidget* context, bool forSave)
{
    if (!forSave)
        co_return shareFolder();
    const SaveFileChoice choice =
        co_await SaveFileDialog::instance().chooseSavePath(context, getSavedFileName());
    if (choice.error) {
        qDebug().noquote() << "share card: save dialog failed:" << *choice.error;
        co_return std::nullopt;
    }
    co_return choice.path;
}

std::optional<QString> ShareCardPageState::capturePNG(const QString& target, bool forSave)
{
    QString folder;
    QString name;
    // `target` is a full file path when saving and a folder when sharing. Saving to "/home/me/My
    // Cards/a b.png" gives the folder "/home/me/My Cards" and the name "a b.png".
    if (forSave) {
        // Split by the platform's own rules, so a name with spaces or a
        // folder with separators of either kind stays whole.
        const QFileInfo info(target);
        folder = info.absolutePath();
        name = info.fileName();
    } else {
        folder = target;
        name = getSavedFileName();
    }
    // The picture is taken before the disk is touched, so a failed capture leaves an existing file
    // as it was.
    const QByteArray bytes = m_capture ? m_capture() : QByteArray();
    if (bytes.isEmpty()) {
        toast(S::share_card_image_failed());
        return std::nullopt;
    }
    const QString path = QDir(folder).filePath(name);
    QString error;
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("cannot make the folder");
    } else if (forSave) {
        // QSaveFile writes to a temporary file and replaces the target only in `commit`; if a step
        // fails, an earlier picture at that path survives.
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
            error = out.errorString();
    } else {
        // The folder is ours alone; a file or link of the same name from an
        // earlier share goes first, and the new file is made exclusively.
        QFile::remove(path);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || out.write(bytes) != bytes.size() ||
            !out.flush())
            error = out.errorString();
        // Closing can itself report an error, so it is checked afterwards, without overwriting an
        // earlier message.
        out.close();
        if (error.isEmpty() && out.error() != QFileDevice::NoError)
            error = out.errorString();
    }
    if (!error.isEmpty()) {
        qWarning().noquote() << "share card: writing the picture failed:" << error;
        // A save the user waits for must not end in silence.
        if (forSave)
            toast(S::share_card_image_failed());
        return std::nullopt;
    }
    return path;
}

QCoro::Task<void> ShareCardPageState::onSave(QWidget* context)
{
    if (m_busy)
        co_return;
    // The dialog may outlast the page, so `self` is tested after the wait before any member is
    // used.
    QPointer<ShareCardPageState> self(this);
    QPointer<QWidget> host(context);
    const std::optional<QString> path = co_await getImageSavePath(host, true);
    if (!self || !path)
        co_return;
    // A second save may have started while the dialog was open.
    if (m_busy)
        co_return;
    // Nothing is awaited from here to the end, so `self` needs no second check.
    setBusy(true);
    const std::optional<QString> result = capturePNG(*path, true);
    logEvent(kShareEvent,
             {{QStringLiteral("type"), QStringLiteral("save")}, {QStringLiteral("theme"), m_theme.name}});
    if (result)
        toast(S::share_card_save_success_pc());
    setBusy(false);
}

QCoro::Task<void> ShareCardPageState::onShare(QWidget* context)
{
    if (m_busy)
        co_return;
    QPointer<ShareCardPageState> self(this);
    QPointer<QWidget> host(context);
    const std::optional<QString> folder = co_await getImageSavePath(host, false);
    if (!self)
        co_return;
    if (!folder) {
        toast(S::common_share_failed());
        co_return;
    }
    setBusy(true);
    const std::optional<QString> path = capturePNG(*folder, false);
    logEvent(kShareEvent,
             {{QStringLiteral("type"), QStringLiteral("share")}, {QStringLiteral("theme"), m_theme.name}});
    if (path) {
        // Busy stays true while the share sheet is awaited, which keeps a second save or share out
        // until it answers.
        const ShareService::Status status =
            co_await ShareService::instance().shareFile(host, *path, kPngType, S::common_share());
        if (!self)
            co_return;
        // Only Unavailable is reported to the user; any other status ends quietly.
        if (status == ShareService::Status::Unavailable)
            toast(S::common_share_failed());
    }
    setBusy(false);
}

} // namespace zv
