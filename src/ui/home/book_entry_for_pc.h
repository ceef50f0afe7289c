#pragma once

#include <QWidget>

namespace zv {

class BookCoverThumb;
class TapSurface;

/// The desktop home's app-bar title: the current book's cover and name with
/// a down arrow; a tap opens the book list. Empty while nobody is signed
/// in. Rebuilt on "account.change", and on "book.submit" when the saved
/// book (a `Book` payload) is the current one.
class BookEntryForPC final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookEntryForPC)

public:
    explicit BookEntryForPC(QWidget* parent = nullptr);
    ~BookEntryForPC() override;

    /// Null while signed out.
    TapSurface* tile() const { return m_tile; }
    BookCoverThumb* cover() const { return m_cover; }
    /// The book name shown; empty while signed out.
    QString bookName() const;
    /// How many times the entry was built (tests).
    int builds() const { return m_builds; }

private:
    void rebuild();

    TapSurface* m_tile = nullptr;
    BookCoverThumb* m_cover = nullptr;
    QString m_name;
    int m_builds = 0;
};

} // namespace zv
