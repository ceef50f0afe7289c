/*
 * Shows the covers a book can have as rows of two self-painting cells and passes the pick to a
 * callback. Cells are numbered across the whole grid, with the upload cell at 0, the blank one at
 * 1 and the covers from 2, and each cell's tap goes through `tapCell()`, which undoes that offset.
 * The addresses are read from a local row by `loadFromDB()`, judged by `needRefresh()` and
 * replaced by `loadFromAPI()`. Choosing a cover leaves closing the sheet to the callback, while
 * the upload path closes it here.
 */
#include "ui/book/choose_book_cover_sheet.h"

#include "core/responsive.h"
#include "core/shared_functions.h"
#include "db/kv_dao.h"
#include "i18n/s.h"
#include "model/book.h"
#include "net/api/book_api.h"
#include "net/catcher/start_task.h"
#include "net/image/network_image_cache.h"
#include "ui/image/upload_image_tips_sheet.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/show_sheet.h"
#include "ui/theme/theme_helper.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <cmath>

namespace zv {

namespace {

/// One cell: a picture filling it (decoded at its width in device pixels),
/// an optional veil over it and a centred bold text, or a bordered blank.
class CoverCell final : public QWidget
{
public:
    // Decides what is drawn: `Upload` puts a dark veil and a caption over its picture, `Blank` has
    // a border and a caption and never loads a picture, and `Cover` shows the picture alone.
    enum class Kind
    {
        Upload,
        Blank,
        Cover,
    };

    CoverCell(Kind kind, QString url, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), m_kind(kind), m_url(std::move(url)), m_onTap(std::move(onTap))
    {
        setObjectName(kind == Kind::Upload  ? QStringLiteral("coverUploadCell")
                      : kind == Kind::Blank ? QStringLiteral("coverBlankCell")
                                            : QStringLiteral("coverCell"));
        setCursor(Qt::PointingHandCursor);
        // Lets the cell take focus by Tab as well as by click, which `keyPressEvent()` depends on.
        setFocusPolicy(Qt::StrongFocus);
        setProperty("coverUrl", m_url);
    }

    void tap()
    {
        // Runs a copy, because the callback may close the sheet and destroy this cell together
        // with `m_onTap` while the function is still running.
        if (const auto onTap = m_onTap)
            onTap();
    }

protected:
    // Pictures are requested here because the width to decode at is known only once the row has
    // placed the cell.
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // A cell 161 wide at a ratio of 1.5 gives 241.5, so the picture is decoded at 241 pixels.
        const int decode = int(std::floor(width() * Responsive::devicePixelRatio(devicePixelRatioF())));
        // Only a width larger than any asked for before starts a load; a cell that shrinks keeps
        // its sharper picture. A width of 0 also stops here, as `m_decoded` starts at 0.
        if (m_kind == Kind::Blank || m_url.isEmpty() || decode <= m_decoded)
            return;
        // Set before the load starts, so another resize to the same width does not request the
        // picture again.
        m_decoded = decode;
        if (std::optional<QImage> kept = NetworkImageCache::instance().memoryImage(m_url, decode)) {
            m_image = *kept;
            update();
            return;
        }
        // The cell, address and width are parameters, not captures: a coroutine copies its
        // parameters into its own frame, while captures would die with this temporary lambda at
        // the first suspension.
        startTask([](QPointer<CoverCell> self, QString url, int width) -> QCoro::Task<void> {
            const ImageResult image = co_await NetworkImageCache::instance().getImage(url, width);
            // The cell may have been destroyed during the load. After a failure it goes on showing
            // what it had, the plain fill or an earlier picture.
            if (!self || !image.isSuccess())
                co_return;
            self->m_image = image.image;
            self->update();
        }(QPointer(this), m_url, decode));
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const ThemeData& theme = ThemeHelper::currentTheme();
        const QRectF box(rect());
        QPainterPath shape;
        shape.addRoundedRect(box, 8, 8);
        QString text;
        QColor textColor = Qt::white;
        if (m_kind == Kind::Blank) {
            p.fillPath(shape, theme.cardColor);
            p.setPen(QPen(theme.dividerColor, 2));
            p.drawPath(QPainterPath(shape));
            text = S::book_cover_empty();
            textColor = theme.bodyLarge.color;
        } else {
            // The rounded clip applies to the picture and the veil only; `restore()` lifts it
            // before the caption and focus ring are drawn.
            p.save();
            p.setClipPath(shape);
            if (!m_image.isNull()) {
                // Finds the largest part of the picture with the cell's shape, then centres it, so
                // the picture fills the cell without distortion. For a cell of 200 by 80 and a
                // picture of 400 by 400, the part is 400 by 160, taken from 120 down.
                const QSizeF source = box.size().scaled(QSizeF(m_image.size()), Qt::KeepAspectRatio);
                p.drawImage(box, m_image,
                            QRectF(QPointF((m_image.width() - source.width()) / 2,
                                           (m_image.height() - source.height()) / 2),
                                   source));
            } else {
                p.fillRect(box, theme.dividerColor);
            }
            if (m_kind == Kind::Upload) {
                // An alpha of 153 out of 255 is 60 percent black, which keeps the white caption
                // readable on a bright picture.
                p.fillRect(box, QColor(0, 0, 0, 153));
                text = S::upload_image();
            }
            p.restore();
        }
        if (!text.isEmpty()) {
            QFont bold = font();
            bold.setBold(true);
            p.setFont(bold);
            p.setPen(textColor);
            p.drawText(rect(), Qt::AlignCenter, text);
        }
        if (hasFocus()) {
            p.setPen(QPen(theme.scheme.secondary, 2));
            p.setBrush(Qt::NoBrush);
            // Moved in by 1, half the pen's width, so the ring is not cut off at the widget's
            // edge.
            p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 8, 8);
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            event->accept();
            // Nothing may touch the cell after this call, since the tap can close the sheet.
            tap();
            return;
        }
        QWidget::mouseReleaseEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
            event->key() == Qt::Key_Space) {
            event->accept();
            tap();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    Kind m_kind;
    QString m_url;
    std::function<void()> m_onTap;
    QImage m_image;
    int m_decoded = 0;
};

/// Two cells side by side, as high as the cells' shape asks at the row's width.
class CoverRow final : public QWidget
{
public:
    explicit CoverRow(QWidget* parent) : QWidget(parent)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    // Takes ownership but places nothing: cells get their geometry at the row's next resize, so
    // they are added before the row is laid out.
    void add(QWidget* cell)
    {
        cell->setParent(this);
        m_cells.append(cell);
    }
    const QList<QWidget*>& cells() const { return m_cells; }

    bool hasHeightForWidth() const override { return true; }
    // Includes the gap below the row. At a width of 360 each cell is (360 - 32 - 8) / 2 = 160 wide
    // and 160 / 2.4786, rounded to 65, high, which makes the row 73.
    int heightForWidth(int width) const override
    {
        return int(std::lround(cellWidth(width) / ChooseBookCoverSheet::kCellRatio)) +
               ChooseBookCoverSheet::kSpacing;
    }
    QSize sizeHint() const override { return QSize(360, heightForWidth(360)); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        const int w = cellWidth(width());
        const int h = int(std::lround(w / ChooseBookCoverSheet::kCellRatio));
        // At a width of 360 the cells start at 16 and 184, and the second ends at 344, leaving the
        // same margin of 16. A single cell in the last row keeps its half width.
        for (int i = 0; i < m_cells.size(); ++i)
            m_cells[i]->setGeometry(kMargin + i * (w + ChooseBookCoverSheet::kSpacing), 0, w, h);
    }

private:
    static constexpr int kMargin = 16;
    static int cellWidth(int width)
    {
        // At least 1, so a row narrower than its margins never gives a cell a zero or negative
        // size.
        return std::max(1, (width - 2 * kMargin - ChooseBookCoverSheet::kSpacing) / 2);
    }
    QList<QWidget*> m_cells;
};

} // namespace

ChooseBookCoverSheet::ChooseBookCoverSheet(Key key, std::function<void(const QString&)> onChoose,
                                           std::function<void()> onCustom, QWidget* parent)
    : AbsListSheetState<QString>(key, {}, std::nullopt, parent), m_onChoose(std::move(onChoose)),
      m_onCustom(std::move(onCustom))
{
    setObjectName(QStringLiteral("ChooseBookCoverSheet"));
}

int ChooseBookCoverSheet::itemCount() const
{
    // Counts rows, not covers, rounding up: 3 covers make 5 cells and 3 rows, and no covers make
    // no rows.
    return (cellCount(int(items().size())) + 1) / 2;
}

QWidget* ChooseBookCoverSheet::cellAt(int index) const
{
    // Index 5 is the second cell of row 2. The cast gives null for a row that is not built, and
    // the size test covers a last row with one cell.
    auto* row = dynamic_cast<CoverRow*>(list()->rowWidget(index / 2));
    return row && index % 2 < row->cells().size() ? row->cells().at(index % 2) : nullptr;
}

void ChooseBookCoverSheet::tapCell(int index)
{
    if (index == 0) {
        onUpload();
    } else if (index == 1) {
        if (m_onChoose)
            m_onChoose(QStringLiteral("-"));
    } else if (index - 2 < items().size() && m_onChoose) {
        // The address is looked up at the time of the tap; the bounds test ignores a cell whose
        // position no longer exists in the list.
        m_onChoose(items().at(index - 2));
    }
}

QCoro::Task<std::optional<ChooseBookCoverSheet::Items>> ChooseBookCoverSheet::loadFromDB()
{
    const DbResult<std::optional<KeyValue>> row = KVDao().findById(QString::fromLatin1(kCoversKey));
    if (!row) {
        qWarning().noquote() << "ChooseBookCoverSheet: covers not read:" << row.error();
        // A failed read counts as an empty list, which `needRefresh()` answers by asking the
        // server.
        co_return QStringList();
    }
    QStringList covers;
    if (row.value() && row.value()->value) {
        // Text that is not a JSON array parses to an empty one, so a damaged row also leads to a
        // refresh; entries that are not strings are skipped.
        for (const QJsonValue& v : QJsonDocument::fromJson(row.value()->value->toUtf8()).array()) {
            if (v.isString())
                covers << v.toString();
        }
    }
    co_return covers;
}

QCoro::Task<bool> ChooseBookCoverSheet::needRefresh(std::optional<Items> local)
{
    // With nothing stored the stamp is not consulted, so an empty catalogue is requested again
    // even within the 24 hours.
    co_return !local || local->isEmpty() || isExpired(QString::fromLatin1(kRefreshKey), kRefreshIntervalMs);
}

QCoro::Task<std::optional<ChooseBookCoverSheet::Items>> ChooseBookCoverSheet::loadFromAPI()
{
    QCoro::Task<APIResult> call = BookAPI().coverList();
    const APIResult result = co_await std::move(call);
    // Leaves before the row and the stamp are written, so the stored covers survive a failed call
    // and the refresh remains due.
    if (!result.isSuccess())
        co_return std::nullopt;
    const QStringList covers = result.dataAs<QList<QString>>();
    KeyValue row;
    row.key = QString::fromLatin1(kCoversKey);
    row.value =
        QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(covers)).toJson(QJsonDocument::Compact));
    // A failed write is only logged; the covers just received are still returned for display.
    if (const DbResult<bool> saved = KVDao().insertOrReplace(row); !saved)
        qWarning().noquote() << "ChooseBookCoverSheet: covers not stored:" << saved.error();
    recordExpire(QString::fromLatin1(kRefreshKey));
    co_return covers;
}

QWidget* ChooseBookCoverSheet::buildItem(const QString& item, int index)
{
    QPointer<ChooseBookCoverSheet> self(this);
    return new CoverCell(
        CoverCell::Kind::Cover, item,
        [self, index] {
            // `index` counts covers only, so 2 is added for the upload and blank cells: the first
            // cover, 0, is tapped as cell 2.
            if (self)
                self->tapCell(index + 2);
        },
        nullptr);
}

QWidget* ChooseBookCoverSheet::buildCell(int index, QWidget* parent)
{
    if (index == 0)
        return buildCustomItem(parent);
    if (index == 1)
        return buildEmptyCover(parent);
    // Turns the grid position back into a cover position for both the address and the index that
    // `buildItem()` expects.
    QWidget* cell = buildItem(items().at(index - 2), index - 2);
    cell->setParent(parent);
    return cell;
}

QWidget* ChooseBookCoverSheet::buildItemAt(int row)
{
    auto* w = new CoverRow(list()->viewport());
    const int cells = cellCount(int(items().size()));
    // The upper bound stops at the last cell: with 5 cells, row 2 runs from 4 to min(5, 6) and
    // gets one.
    for (int i = row * 2; i < std::min(cells, row * 2 + 2); ++i)
        w->add(buildCell(i, w));
    return w;
}

QWidget* ChooseBookCoverSheet::buildCustomItem(QWidget* parent)
{
    QPointer<ChooseBookCoverSheet> self(this);
    return new CoverCell(
        CoverCell::Kind::Upload, Book::CUSTOM_COVER_BG(),
        [self] {
            if (self)
                self->tapCell(0);
        },
        parent);
}

QWidget* ChooseBookCoverSheet::buildEmptyCover(QWidget* parent)
{
    QPointer<ChooseBookCoverSheet> self(this);
    return new CoverCell(
        CoverCell::Kind::Blank, QString(),
        [self] {
            if (self)
                self->tapCell(1);
        },
        parent);
}

void ChooseBookCoverSheet::onUpload()
{
    QPointer<ChooseBookCoverSheet> self(this);
    openSheet(this, [self](QWidget*) -> QWidget* {
        return new UploadImageTipsSheet([self] {
            if (!self)
                return;
            // Copied out before `closeSheet()`, which may destroy this sheet and its member.
            // Closing comes first, so `onCustom` starts with the chooser already dismissed.
            const auto onCustom = self->m_onCustom;
            closeSheet(self);
            if (onCustom)
                onCustom();
        });
    });
}

} // namespace zv
