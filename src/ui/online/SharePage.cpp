/*
 * Builds and writes a share page for one entry of the main list. shareSelected reads the cells of
 * the first selected row by column and skips rows without a positive entry number. It turns the
 * row into a sentence with shareText and fills the three page templates through html. It then
 * writes the result with SafeFileWriter to a fixed file in the data directory and shows it in a
 * WebInfoWindow.
 */
#include "SharePage.h"

#include "app/LedgerApp.h"
#include "app/TextHelpers.h"
#include "net/ServiceAddresses.h"
#include "platform/SafeFileWriter.h"
#include "report/PageFile.h"
#include "ui/common/Dialogs.h"
#include "ui/online/WebInfoWindow.h"

#include <QItemSelectionModel>
#include <QTableView>

namespace {

// Columns of the main list.
enum Column { DayColumn = 1, ExpenseColumn, IncomeColumn, PersonColumn, NoteColumn, EntryNumberColumn };

const QString Caption = QStringLiteral("分享到微博");

// The page in three pieces, by what their placeholders stand in: page markup, the script that
// configures and loads the share service, and page markup again. Every line ends in CR LF once
// written (PageFile).
const QString PageStart = QStringLiteral(
    "<html>\n"
    "\n"
    "<head>\n"
    "<meta http-equiv=\"Content-Language\" content=\"zh-cn\">\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\n"
    "<title>分享到微博</title>\n"
    "</head>\n"
    "\n"
    "<body topmargin=\"50\" leftmargin=\"50\" rightmargin=\"50\" bottommargin=\"50\">\n"
    "\n"
    "\n"
    "\n"
    "<!-- 分享按钮 开始 -->\n"
    "<div id=\"kshare\" class=\"kshare_tools\" data-url=\"{/网址}\">\n"
    "<a class=\"kshare_weibo\" href=\"#\" title=\"分享到微博\"><img src=\"{/按钮图片}\" border=\"0\" "
    "alt=\"分享到微博\"></a>\n"
    "</div>\n"
    "<script type=\"text/javascript\" id=\"kshare_loader\" data-account=\"{/账号}\"></script>\n");

// The share script is fetched anew at most once an hour: the hour is part of its address.
const QString ShareScript = QStringLiteral(
    "<script type=\"text/javascript\">\n"
    "var kshare_config = {\"text\": \"{/分享内容} （{/软件名}）\"};\n"
    "document.getElementById(\"kshare_loader\").src = \"{/分享脚本}?cdnversion=\" + Math.ceil(new Date() / 3600000);\n"
    "</script>\n");

const QString PageEnd = QStringLiteral("<!-- 分享按钮 结束 -->\n"
                                       "\n"
                                       "\n"
                                       "<br>\n"
                                       "<br>\n"
                                       "\n"
                                       "<textarea rows=\"8\" name=\"S1\" cols=\"60\">{/分享内容}</textarea>\n"
                                       "\n"
                                       "\n"
                                       "</body>\n"
                                       "\n"
                                       "</html>\n");

// Fully encoded, so any non-ASCII characters or spaces in the address are percent-encoded before
// it goes into the page.
QString addressText(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

QString SharePage::shareText(const Row &row)
{
    // A row counts as an expense when its expense amount is above a tiny threshold; otherwise the
    // income wording is used. "12.50" gives the expense sentence, "0.00" the income one.
    if (parseNumber(row.expense) > 0.0000001)
        return row.day + QStringLiteral(" 支出：") + row.expense + QStringLiteral(" 经手人：") + row.person
            + QStringLiteral(" 备注：") + row.note;
    return row.day + QStringLiteral(" 收入：") + row.income + QStringLiteral(" 经手人：") + row.person
        + QStringLiteral(" 备注：") + row.note;
}

HtmlText SharePage::html(const QString &shareText, const QUrl &homePage)
{
    const QUrl service = ServiceAddresses::shareService();
    const QString button = addressText(ServiceAddresses::pageUnder(service, QStringLiteral("/static/img/weibo.png")));
    const QString script = addressText(ServiceAddresses::pageUnder(service, QStringLiteral("/static/js/share.js")));
    // Each value is escaped for where it lands: HTML text and attributes in the markup parts,
    // JavaScript string literals in the script part. The share text appears twice, once in the
    // script and once in the textarea.
    return HtmlText::fromTemplate(PageStart,
                                  {{u"{/网址}", HtmlText::escaped(addressText(homePage))},
                                   {u"{/按钮图片}", HtmlText::escaped(button)},
                                   {u"{/账号}", HtmlText::escaped(ServiceAddresses::shareAccount())}})
        + HtmlText::fromTemplate(ShareScript,
                                 {{u"{/分享内容}", HtmlText::inScriptString(shareText)},
                                  {u"{/软件名}", HtmlText::inScriptString(LedgerApp::Title)},
                                  {u"{/分享脚本}", HtmlText::inScriptString(script)}})
        + HtmlText::fromTemplate(PageEnd, {{u"{/分享内容}", HtmlText::escaped(shareText)}});
}

QString SharePage::pathFor(const LedgerApp &app)
{
    // A fixed name, so each share replaces the previous page.
    return app.dataDir + QStringLiteral("/WeiBoShare.htm");
}

void SharePage::shareSelected(const LedgerApp &app, const QTableView &list, SingleWindows &windows)
{
    // Only the first selected row is shared; with nothing selected, nothing happens.
    const QModelIndexList selected = list.selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const QAbstractItemModel *model = list.model();
    const int row = selected.first().row();
    const auto cell = [&](int column) { return model->index(row, column).data(Qt::DisplayRole).toString(); };
    // Rows whose entry-number cell does not parse to a number above zero are skipped without a
    // message.
    if (parseNumber(cell(EntryNumberColumn)) <= 0)
        return;

    const QString text = shareText(
        {cell(DayColumn), cell(ExpenseColumn), cell(IncomeColumn), cell(PersonColumn), cell(NoteColumn)});
    const QString path = pathFor(app);
    QString message;
    // On a failed write the user sees the writer's message and no window opens.
    if (!SafeFileWriter::writeFile(path, PageFile::bytesOf(html(text, ServiceAddresses::homePage())),
                                   SafeFileWriter::Sync::None, &message, QStringLiteral("分享页面"))) {
        Dialogs::notice(list.window(), message);
        return;
    }
    WebInfoWindow::show(windows, Caption, path);
}
