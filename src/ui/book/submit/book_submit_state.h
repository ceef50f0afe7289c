#pragma once

#include "model/book.h"
#include "model/book_type.h"
#include "net/api/book_submit_form.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

namespace zv {

/// What the book editor holds and does: the chosen kind (new books only),
/// cover and month-start day, the checks of the name, the save through
/// `book/submit` and what a saved book changes locally, and the upload of
/// an own cover picture.
///
/// A save on code 200 updates the edited book (name, cover, month start),
/// writes the returned book to the book table and sends
/// "book_refresh_local" with [its visibility]; when it is the current book
/// it also replaces `BookManager`'s copy and sends "book.submit" with it,
/// then "book.rangechanged" when the month start changed. A refused save
/// changes nothing (the request layer has shown the server's message).
class BookSubmitState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookSubmitState)

public:
    static constexpr int kMaxNameLength = 24;
    static constexpr int kLastStartDay = 28;
    static constexpr int kCoverWidth = 1080;
    /// 1080 / 2.4785714285714286 rounded down: the shape of the header card.
    static constexpr int kCoverHeight = 435;

    enum class NameCheck
    {
        Ok,
        Empty,
        TooLong
    };

    explicit BookSubmitState(std::optional<Book> editBook, QObject* parent = nullptr);

    /// The book being edited, with the saved values after a save; none for a new book.
    const std::optional<Book>& editBook() const { return m_editBook; }
    bool isNew() const { return !m_editBook.has_value(); }

    const std::optional<BookType>& type() const { return m_type; }
    void setType(const BookType& type);
    int day() const { return m_day; }
    void setDay(int day);
    /// The cover the preview shows and a save sends: an address, or "-" for a blank cover.
    const QString& cover() const { return m_cover; }
    void setCover(const QString& cover);
    bool isLoading() const { return m_loading; }

    /// The check of a trimmed name; its toast text for a refusal.
    static NameCheck checkName(const QString& trimmed);
    static QString nameCheckText(NameCheck check);
    /// The request of a save with that name.
    BookSubmitForm buildForm(const QString& name) const;

    /// Sends the book and applies a saved one; the saved book on code 200.
    /// Refuses (none, nothing sent) while a save runs, for a name that fails
    /// its check (toasted) or while nobody is signed in.
    QCoro::Task<std::optional<Book>> save(QString name);

    /// Uploads a cropped cover file under a fresh key with its own token and
    /// returns the cover's address; the bytes go into the image cache under
    /// it and the file is removed, uploaded or not. None on any failure.
    static QCoro::Task<std::optional<QString>> uploadCover(QString croppedFile);

    /// Whether a picked picture may be opened: it must be an image whose
    /// decoded size stays within the image reader's allocation limit. Read
    /// from its header only.
    static bool isPictureReadable(const QString& path);

Q_SIGNALS:
    void changed();

private:
    void applySaved(const Book& saved, const std::optional<QString>& newRange);

    std::optional<Book> m_editBook;
    std::optional<BookType> m_type;
    int m_day = 1;
    QString m_cover;
    bool m_loading = false;
};

} // namespace zv
