/*
 * Builds a scrolling change log as one column: a title row, a website row, then a header and its
 * entries for each group. The constructor creates the content widget and column first, since the
 * row builders parent their widgets to it, and hands the finished content to the scroll area last.
 * Texts and styles are read while the rows are built. Taps lead to three places: the title row
 * closes the sheet, its button opens the version page and the website row opens the home page.
 */
#include "ui/kit/changelog/upgrade_info_dialog.h"

#include "core/deployment_config.h"
#include "core/log_event.h"
#include "core/package_utils.h"
#include "core/server_host_config.h"
#include "i18n/s.h"
#include "ui/goto/goto_handler.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/sheet/tap_card.h"
#include "ui/kit/sheet/list_sheet_action_button.h"
#include "ui/kit/show_sheet.h"
#include "ui/theme/theme_helper.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kDotSize = 4;

// Takes the base by value, so the theme's own style stays unchanged.
TextStyle styled(TextStyle base, int size, int weight)
{
    base.size = size;
    base.weight = weight;
    return base;
}

} // namespace

QList<UpgradeInfoDialog::Entry> UpgradeInfoDialog::entries()
{
    // What this version brought, read at each call so the log follows the
    // current language.
    return {
        {ChangeLogGroup::newlog, S::changelog_new_crypto_icons()},
        {ChangeLogGroup::newlog, S::changelog_new_yearly_charts()},
        {ChangeLogGroup::newlog, S::changelog_new_asset_grid()},
        {ChangeLogGroup::optlog, S::changelog_opt_asset_labels()},
        {ChangeLogGroup::optlog, S::changelog_opt_import_zone()},
        {ChangeLogGroup::fixlog, S::changelog_fix_report_wrap()},
        {ChangeLogGroup::fixlog, S::changelog_fix_search_order()},
        {ChangeLogGroup::fixlog, S::changelog_fix_reimburse_groups()},
    };
}

// The host is read at each call, so a tap uses the one current at that moment.
QString UpgradeInfoDialog::versionIntroUrl()
{
    return PackageUtils::beautyWebUrl(ServerHostConfig::getCurrentHost() +
                                      QStringLiteral("clientweb/versionintro"));
}

QString UpgradeInfoDialog::websiteUrl()
{
    QUrl url(DeploymentConfig::value(QStringLiteral("web_home_url")));
    QUrlQuery query(url);
    // Any earlier "from" is dropped, so exactly one remains while other parameters are kept:
    // "from=a&x=1" becomes "x=1&from=changelog".
    query.removeAllQueryItems(QStringLiteral("from"));
    query.addQueryItem(QStringLiteral("from"), QStringLiteral("changelog"));
    url.setQuery(query);
    return url.toString();
}

UpgradeInfoDialog::UpgradeInfoDialog(QWidget* parent) : ContentScrollArea(parent)
{
    setObjectName(QStringLiteral("UpgradeInfoDialog"));
    m_content = new QWidget();
    m_content->setObjectName(QStringLiteral("changeLogContent"));
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 8);
    m_column->setSpacing(0);

    m_column->addWidget(buildTitleRow());
    m_column->addWidget(buildDescriptionRow());
    // This list sets the order of the sections. Within a section the entries keep their order in
    // entries(), which need not be sorted by group. A group missing here would have its entries
    // left out, and one without entries would still show its header.
    for (ChangeLogGroup group : {ChangeLogGroup::newlog, ChangeLogGroup::optlog, ChangeLogGroup::fixlog}) {
        m_column->addWidget(buildGroupHeader(group));
        for (const Entry& entry : entries()) {
            if (entry.group == group)
                m_column->addWidget(buildEntry(entry));
        }
    }
    // Takes up spare height at the bottom, so the rows stay packed at the top.
    m_column->addStretch(1);
    setContent(m_content);
}

// Returns the rows from top to bottom. The closing stretch is a layout item without a widget and
// is skipped, so the present log gives 13: two top rows, three headers and eight entries.
QList<QWidget*> UpgradeInfoDialog::rows() const
{
    QList<QWidget*> out;
    for (int i = 0; i < m_column->count(); ++i) {
        if (QWidget* w = m_column->itemAt(i)->widget())
            out.append(w);
    }
    return out;
}

QSize UpgradeInfoDialog::sizeHint() const
{
    const QSize hint = ContentScrollArea::sizeHint();
    // Asks for a width of at least 360, whatever the content needs; the height is left alone.
    return {qMax(hint.width(), 360), hint.height()};
}

void UpgradeInfoDialog::openDetails()
{
    logEvent(QStringLiteral("open_changelog"));
    GotoHandler::openGoto(this, versionIntroUrl());
}

void UpgradeInfoDialog::openWebsite()
{
    GotoHandler::openGoto(this, websiteUrl());
}

// The row and the button inside it have separate actions: the button opens the details, while the
// row's own tap closes the sheet.
QWidget* UpgradeInfoDialog::buildTitleRow()
{
    const ThemeData& t = ThemeHelper::currentTheme();
    auto* row = new TapCard(m_content);
    row->setObjectName(QStringLiteral("changeLogTitleRow"));
    row->setOnTap([this] { closeSheet(this); });
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(t.listRowPaddingH, 8, t.listRowPaddingH, 8);
    auto* title = new QLabel(S::change_log_title(), row);
    title->setObjectName(QStringLiteral("changeLogTitle"));
    applyTextStyle(title, styled(t.bodyLarge, 18, QFont::Bold));
    // The stretch gives the title the free width and so pushes the button to the right edge.
    layout->addWidget(title, 1);
    ActionItem details;
    details.text = S::change_log_all();
    details.useSecondaryColor = true;
    details.noBorder = true;
    details.onTap = [this] { openDetails(); };
    m_details = new ListSheetActionButton(details, row);
    layout->addWidget(m_details);
    row->setMinimumHeight(56);
    return row;
}

// Shows the home address as a link between two translated texts. The link is only drawn as one:
// its target is a dummy, and the row's tap does the opening. All the texts go into the template in
// a single arg call, so a percent sign in one of them is not taken for a placeholder.
QWidget* UpgradeInfoDialog::buildDescriptionRow()
{
    const ThemeData& t = ThemeHelper::currentTheme();
    auto* row = new TapCard(m_content);
    row->setObjectName(QStringLiteral("changeLogDescRow"));
    row->setOnTap([this] { openWebsite(); });
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 6, 16, 6);
    const QUrl home(DeploymentConfig::value(QStringLiteral("web_home_url")));
    QString shown = home.host() + home.path();
    // Only host and path are shown, without scheme or query. Trailing slashes go too: a path of
    // "/app/" is shown as "/app", and a lone "/" disappears.
    shown.remove(QRegularExpression(QStringLiteral("/+$")));
    // Our own fixed texts and deployment address, escaped: safe as rich text.
    const QString html =
        QStringLiteral("%1<a href=\"#\" style=\"color:%2;text-decoration:underline;\">%3</a>%4")
            .arg(S::changelog_website_prefix().toHtmlEscaped(), t.scheme.secondary.name(),
                 shown.toHtmlEscaped(), S::changelog_website_suffix().toHtmlEscaped());
    auto* text = new QLabel(row);
    text->setObjectName(QStringLiteral("changeLogDescText"));
    text->setTextFormat(Qt::RichText);
    text->setText(html);
    text->setWordWrap(true);
    // The whole row takes the tap, the link included.
    text->setTextInteractionFlags(Qt::NoTextInteraction);
    // Lets the press fall through the label to the row beneath, which handles the tap.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    applyTextStyle(text, t.bodyMedium);
    layout->addWidget(text);
    return row;
}

QWidget* UpgradeInfoDialog::buildGroupHeader(ChangeLogGroup group)
{
    const ThemeData& t = ThemeHelper::currentTheme();
    auto* header = new QLabel(changeLogGroupTitle(group), m_content);
    header->setObjectName(QStringLiteral("changeLogGroupHeader"));
    // Plain text keeps Qt from guessing the format and reading markup into a title.
    header->setTextFormat(Qt::PlainText);
    header->setContentsMargins(16, 8, 16, 0);
    applyTextStyle(header, styled(t.bodyLarge, 16, QFont::Bold));
    return header;
}

// One row holds a dot in the group's colour and the entry's text, which wraps in the width that is
// left.
QWidget* UpgradeInfoDialog::buildEntry(const Entry& entry)
{
    const ThemeData& t = ThemeHelper::currentTheme();
    auto* row = new QWidget(m_content);
    row->setObjectName(QStringLiteral("changeLogEntry"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 6, 16, 6);
    layout->setSpacing(12);
    const QColor color = changeLogGroupColor(entry.group);
    auto* dot = new QFrame(row);
    dot->setObjectName(QStringLiteral("changeLogDot"));
    dot->setFixedSize(kDotSize, kDotSize);
    dot->setProperty("dotColor", color);
    // A radius of half the side turns the square into a circle: 4 / 2 gives 2 px.
    dot->setStyleSheet(QStringLiteral("QFrame { background-color: %1; border-radius: %2px; }")
                           .arg(color.name())
                           .arg(kDotSize / 2));
    // Centred on the row's full height, so beside an entry of several lines the dot sits at the
    // middle, not at the first line.
    layout->addWidget(dot, 0, Qt::AlignVCenter);
    auto* text = new QLabel(entry.text, row);
    text->setObjectName(QStringLiteral("changeLogEntryText"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    applyTextStyle(text, t.bodyMedium);
    // Only the text stretches; the dot keeps its fixed size.
    layout->addWidget(text, 1);
    return row;
}

} // namespace zv
