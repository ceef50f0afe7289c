/*
 * Holds the values of the book editor and turns them into a request. The setters change one value
 * and emit changed() only for a real, permitted change; save() checks the name and the login,
 * sends the form from buildForm() and passes the reply to applySaved(), which updates the local
 * copies and tells the rest of the program. The cover functions are static and use no editor
 * state, so the caller has to pass the uploaded address to setCover() for a save to send it.
 */
#include "ui/book/submit/book_submit_state.h"

#include "core/event_bus.h"
#include "core/shared_functions.h"
#include "core/toast.h"
#include "db/book_dao.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/api/book_api.h"
#include "net/api/common_api.h"
#include "net/book_manager.h"
#include "net/image/network_image_cache.h"
#include "net/storage/object_storage_client.h"

#include <QDebug>
#include <QFile>
#include <QImageReader>
#include <QPointer>
#include <QVariantList>

namespace zv {

BookSubmitState::BookSubmitState(std::optional<Book> editBook, QObject* parent)
    : QObject(parent), m_editBook(std::move(editBook))
{
    m_cover = m_editBook ? m_editBook->getCover() : Book::DEFAULT_COVER();
    // A config without a custom month counts as starting on day 1, whatever day it stores.
    if (m_editBook && m_editBook->config)
        m_day = m_editBook->config->isCustomMonth() ? m_editBook->config->monthStartDay : 1;
    // A stored day out of range falls back to 1 and is not clamped: 31 becomes 1, not 28.
    if (m_day < 1 || m_day > kLastStartDay)
        m_day = 1;
}

void BookSubmitState::setType(const BookType& type)
{
    // The kind can be set only while the book is new; for an edited book the call does nothing.
    if (!isNew())
        return;
    m_type = type;
    Q_EMIT changed();
}

void BookSubmitState::setDay(int day)
{
    if (day < 1 || day > kLastStartDay || day == m_day)
        return;
    m_day = day;
    Q_EMIT changed();
}

void BookSubmitState::setCover(const QString& cover)
{
    if (cover == m_cover)
        return;
    m_cover = cover;
    Q_EMIT changed();
}

BookSubmitState::NameCheck BookSubmitState::checkName(const QString& trimmed)
{
    if (trimmed.isEmpty())
        return NameCheck::Empty;
    // size() counts UTF-16 units, so an emoji outside the basic plane takes two of the 24. A name
    // of exactly 24 units passes, 25 is too long.
    if (trimmed.size() > kMaxNameLength)
        return NameCheck::TooLong;
    return NameCheck::Ok;
}

QString BookSubmitState::nameCheckText(NameCheck check)
{
    switch (check) {
    case NameCheck::Empty:
        return S::book_name_empty();
    case NameCheck::TooLong:
        return S::book_name_too_long();
    case NameCheck::Ok:
        break;
    }
    return QString();
}

BookSubmitForm BookSubmitState::buildForm(const QString& name) const
{
    BookSubmitForm form;
    form.name = name.trimmed();
    form.cover = m_cover;
    // The form carries a kind only for a new book and an id only for an edited one; otherwise
    // these fields keep their defaults.
    if (isNew() && m_type && m_type->type)
        form.type = *m_type->type;
    if (m_editBook)
        form.bookId = m_editBook->bookid;
    form.monthStartDay = m_day;
    return form;
}

QCoro::Task<std::optional<Book>> BookSubmitState::save(QString name)
{
    if (m_loading)
        co_return std::nullopt;
    const QString trimmed = name.trimmed();
    if (const NameCheck check = checkName(trimmed); check != NameCheck::Ok) {
        toast(nameCheckText(check));
        co_return std::nullopt;
    }
    // A book belongs to its owner's account: nothing is sent while signed out.
    if (!AccountManager::instance().checkLogin())
        co_return std::nullopt;
    // A snapshot taken before the wait: setDay() may run meanwhile, and applySaved() must get the
    // start day that was sent.
    const BookSubmitForm form = buildForm(trimmed);
    m_loading = true;
    Q_EMIT changed();
    QPointer<BookSubmitState> self(this);
    const APIResult result = co_await BookAPI().submit(AccountManager::instance().userId(), form);
    // Once the editor is gone its members cannot be touched, so the reply is not applied and the
    // caller gets none.
    if (!self)
        co_return std::nullopt;
    // Cleared before the result is looked at, so that a refused save can be tried again.
    m_loading = false;
    Q_EMIT changed();
    if (!result.isSuccess())
        co_return std::nullopt;
    const Book saved = result.dataAs<Book>();
    applySaved(saved, BookConfig::buildRangeValue(form.monthStartDay));
    co_return saved;
}

void BookSubmitState::applySaved(const Book& saved, const std::optional<QString>& newRange)
{
    std::optional<QString> oldRange;
    if (m_editBook) {
        m_editBook->name = saved.name;
        m_editBook->cover = saved.cover;
        // Read before the config is replaced on the next line; afterwards the old range could no
        // longer be compared.
        oldRange = m_editBook->config ? m_editBook->config->range : std::nullopt;
        m_editBook->config = BookConfig(newRange);
    }
    // A failed write is only logged: the server already has the book, so the events still go out.
    if (const DbResult<bool> written = BookDao().insertOrReplace(saved); !written)
        qWarning().noquote() << "Book editor: the saved book was not stored:" << written.error();
    EventBus& bus = EventBus::eventBus();
    bus.sendEvent(QStringLiteral("book_refresh_local"), QVariantList{saved.visible});
    if (saved.bookid != BookManager::instance().getCurrentBookId())
        return;
    BookManager::instance().updateCurrentBook(saved);
    bus.sendEvent(QStringLiteral("book.submit"), QVariant::fromValue(saved));
    // oldRange is empty for a new book and for one that had no config, so any newRange with a
    // value then counts as a change.
    if (newRange != oldRange)
        bus.sendEvent(QStringLiteral("book.rangechanged"));
}

QCoro::Task<std::optional<QString>> BookSubmitState::uploadCover(QString croppedFile)
{
    std::optional<QString> address;
    // Each cover asks for its own token rather than the bill images' cached one.
    const APIResult token = co_await CommonAPI().getUploadToken(AccountManager::instance().userId(),
                                                                CommonAPI::kUploadCoverOrAvatar);
    if (token.isSuccess() && !token.dataAs<QString>().isEmpty()) {
        const auto logProgress = [](double fraction) { qDebug() << "Book cover upload:" << fraction; };
        const ObjectPutResult put = co_await ObjectStorageClient::instance().putFile(
            croppedFile, _generateUploadFileKey(), token.dataAs<QString>(), logProgress);
        if (put.isSuccess() && put.key) {
            address = Book::buildCoverImageUrl(*put.key);
            // Seeded so the preview shows the picture without downloading it again.
            QFile file(croppedFile);
            // The address is returned even when the file cannot be opened or cached; the cache
            // only saves a download.
            if (file.open(QIODevice::ReadOnly) &&
                !NetworkImageCache::instance().putBytes(*address, file.readAll()))
                qWarning() << "Book cover: the uploaded picture was not cached";
        } else {
            qWarning().noquote() << "Book cover: the upload failed:" << put.error;
        }
    }
    // The cropped copy only carries the upload; it never stays behind.
    QFile::remove(croppedFile);
    co_return address;
}

bool BookSubmitState::isPictureReadable(const QString& path)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    // An image whose header gives no size is refused too, since its memory need cannot be worked
    // out.
    if (!reader.canRead() || !size.isValid() || size.isEmpty())
        return false;
    const int limitMb = QImageReader::allocationLimit();
    // In Qt a limit of 0 switches the allocation check off.
    if (limitMb <= 0)
        return true;
    // Reckons 4 bytes a pixel, widened to 64 bits before multiplying so that large sides cannot
    // overflow. With a limit of 256 (268435456 bytes), 8000 x 8000 needs 256000000 and passes,
    // while 9000 x 9000 needs 324000000 and is refused.
    const qint64 bytes = qint64(size.width()) * size.height() * 4;
    return bytes <= qint64(limitMb) * 1024 * 1024;
}

} // namespace zv
