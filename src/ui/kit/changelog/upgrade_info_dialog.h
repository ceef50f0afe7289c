#pragma once

#include "ui/kit/changelog/change_log_group.h"

#include "ui/kit/sheet/content_scroll_area.h"

#include <QList>

class QLabel;
class QVBoxLayout;

namespace zv {

class ListSheetActionButton;

/// The change log of the installed version, shown in a sheet: a title row
/// (a tap closes the sheet) with "Details", which opens the version history
/// on the server's web pages; a row naming the product's website, which a
/// tap opens; then what the version added, improved and fixed, each entry
/// with a dot in its group's colour. As tall as its content.
class UpgradeInfoDialog final : public ContentScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpgradeInfoDialog)

public:
    /// One entry of this version's change log.
    struct Entry
    {
        ChangeLogGroup group;
        QString text;
    };

    explicit UpgradeInfoDialog(QWidget* parent = nullptr);

    /// The entries of this version, in the order they are listed.
    static QList<Entry> entries();
    /// The version history page: the current server's "clientweb/versionintro"
    /// with the web client parameters.
    static QString versionIntroUrl();
    /// The website's home page with "from=changelog".
    static QString websiteUrl();

    /// The rows in order, for inspection.
    QList<QWidget*> rows() const;
    ListSheetActionButton* detailsButton() const { return m_details; }

    void openDetails();
    void openWebsite();

    QSize sizeHint() const override;

private:
    QWidget* buildTitleRow();
    QWidget* buildDescriptionRow();
    QWidget* buildGroupHeader(ChangeLogGroup group);
    QWidget* buildEntry(const Entry& entry);

    QWidget* m_content = nullptr;
    QVBoxLayout* m_column = nullptr;
    ListSheetActionButton* m_details = nullptr;
};

} // namespace zv
