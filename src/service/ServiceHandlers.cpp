/*
 * Handles the service's requests. ServiceRequest looks up fields, ServiceResponse builds
 * plain-text answers, and ServiceHandlers first turns requests away by rate and by key in admit(),
 * then routes each admitted request by its path in handle(). Entries go through PhoneEntryCheck
 * into the EntryQueue. The list route also stores the one-tap notes the desktop program sends,
 * which phoneList later serves, falling back to built-in defaults. Apart from the key and queue
 * references it shares with the owning service, the handlers hold only the rate limiter.
 */
#include "ServiceHandlers.h"

#include "service/EntryQueue.h"
#include "service/ExchangePage.h"
#include "service/HouseholdKey.h"
#include "service/PhoneEntryCheck.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// These are the same texts PhoneEntryCheck accepts as an entry's kind, and they also serve as the
// quick-note kinds and the JSON keys of "notes".
const QString Expense = QStringLiteral("支出");
const QString Income = QStringLiteral("收入");

// The list request of the desktop program carries the book's most used notes in these fields.
const QString ExpenseNoteField = QStringLiteral("expense_note");
const QString IncomeNoteField = QStringLiteral("income_note");

// The page and its files come from this program only; nothing is loaded from elsewhere, no
// other site may frame the page, and the key in the address goes to no one else.
const QByteArray PageSecurityPolicy = "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self';"
                                      " img-src 'self' data:; form-action 'self'; base-uri 'none';"
                                      " frame-ancestors 'none'";

// One year in seconds: 365 × 24 × 3600 = 31,536,000.
constexpr int CookieSeconds = 365 * 24 * 3600;

// Compact JSON, so the body carries no layout whitespace.
ServiceResponse json(const QJsonObject &object)
{
    ServiceResponse response;
    response.contentType = "application/json; charset=utf-8";
    response.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return response;
}

} // namespace

QString ServiceRequest::value(const QString &name) const
{
    // Returns the first match. Since the query's fields come before the body's, a name present in
    // both yields the query's value.
    for (const auto &[field, value] : fields) {
        if (field == name)
            return value;
    }
    return {};
}

QStringList ServiceRequest::values(const QString &name) const
{
    QStringList found;
    for (const auto &[field, value] : fields) {
        if (field == name)
            found.append(value);
    }
    return found;
}

ServiceResponse ServiceResponse::text(int status, const QString &message)
{
    ServiceResponse response;
    response.status = status;
    response.contentType = "text/plain; charset=utf-8";
    response.body = message.toUtf8();
    return response;
}

// The limiter is built from requestsPerMinute, and a value of 0 admits everything.
ServiceHandlers::ServiceHandlers(const HouseholdKey &key, EntryQueue &queue, const ServiceLimits &limits)
    : m_key(key), m_queue(queue), m_limiter(limits.requestsPerMinute)
{ }

std::optional<ServiceResponse> ServiceHandlers::admit(const std::string &peer, QStringView key)
{
    // The rate is checked before the key, so requests with a wrong key still use up the address's
    // share. Repeated guesses therefore get 429 with a Retry-After of that many seconds.
    if (const int wait = m_limiter.admit(peer); wait > 0) {
        ServiceResponse slow = ServiceResponse::text(429, QStringLiteral("请求太频繁，请%1秒后再试").arg(wait));
        slow.headers.append({"Retry-After", QByteArray::number(wait)});
        return slow;
    }
    if (!m_key.matches(key))
        return ServiceResponse::text(
            403, QStringLiteral("缺少家庭密钥或密钥不对：请用手机扫描电脑上“手机扫码记账”窗口里的二维码"));
    return std::nullopt;
}

QString ServiceHandlers::presentedKey(const QString &queryKey, const QString &cookieHeader)
{
    // The query wins over the cookie: a query k=abc together with a cookie k=xyz yields abc.
    if (!queryKey.isEmpty())
        return queryKey;
    // Cookies are split on ';' and trimmed, and the first one starting with "k=" wins. For
    // example, "lang=zh; k=abc" yields "abc", and a bare "k=" yields an empty key.
    for (const QString &cookie : cookieHeader.split(u';')) {
        const QString trimmed = cookie.trimmed();
        if (trimmed.startsWith(QLatin1String("k=")))
            return trimmed.mid(2);
    }
    return {};
}

ServiceResponse ServiceHandlers::handle(const ServiceRequest &request)
{
    // Any method other than POST takes the read routes, so GET and HEAD are routed alike.
    const bool post = request.method == "POST";
    const QByteArray &path = request.path;
    // padd.asp is tested before the general POST refusal because it is the only route that accepts
    // POST. A GET to it gets 405.
    if (path == "/padd.asp")
        return post ? add(request) : ServiceResponse::text(405, QStringLiteral("请用POST提交记录"));
    if (post)
        return ServiceResponse::text(405, QStringLiteral("这个地址不接受POST"));
    if (path == "/" || path == "/index.html")
        return phonePage();
    if (path == "/phone.css")
        return asset(QStringLiteral(":/service/phone.css"), "text/css; charset=utf-8");
    if (path == "/phone.js")
        return asset(QStringLiteral(":/service/phone.js"), "text/javascript; charset=utf-8");
    if (path == "/slist.asp")
        return list(request);
    if (path == "/pdel.asp")
        return remove(request);
    if (path == "/plist.json")
        return phoneList(request);
    return ServiceResponse::text(404, QStringLiteral("没有这个页面"));
}

// Every time the page is served it sets the key cookie again with a full year's Max-Age, so
// regular use keeps the cookie from expiring.
ServiceResponse ServiceHandlers::phonePage() const
{
    // The security policy and the cookie go only on the page, not on the CSS or script.
    ServiceResponse page = asset(QStringLiteral(":/service/phone.html"), "text/html; charset=utf-8");
    page.headers.append({"Content-Security-Policy", PageSecurityPolicy});
    // Kept by the phone's browser, so that the page opened again without the key in its address
    // (a bookmark, the home screen) still works. Not readable by scripts, not sent by other sites.
    page.headers.append({"Set-Cookie",
                         "k=" + m_key.text().toLatin1() + "; Path=/; Max-Age=" + QByteArray::number(CookieSeconds)
                             + "; HttpOnly; SameSite=Strict"});
    return page;
}

ServiceResponse ServiceHandlers::asset(const QString &resource, const QByteArray &contentType) const
{
    // Resources are read on each request. A missing one becomes a 500 that names the resource
    // path.
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return ServiceResponse::text(500, QStringLiteral("服务缺少文件 %1").arg(resource));
    ServiceResponse response;
    response.contentType = contentType;
    response.body = file.readAll();
    return response;
}

ServiceResponse ServiceHandlers::add(const ServiceRequest &request)
{
    // The lookup goes through value(), so an absent field checks as empty and a repeated field is
    // checked by its first value.
    const PhoneEntryCheck::Result checked = PhoneEntryCheck::check(
        [&request](const QString &name) { return request.value(name); });
    if (!checked.entry)
        return ServiceResponse::text(400, checked.reason);
    const qint64 id = m_queue.add(*checked.entry);
    // An id of 0 or below is taken to mean the queue could not store the entry.
    if (id <= 0)
        return ServiceResponse::text(500, QStringLiteral("服务无法保存这条记录，请稍后再试"));
    // The body is the new id as decimal text.
    return ServiceResponse::text(200, QString::number(id));
}

ServiceResponse ServiceHandlers::list(const ServiceRequest &request)
{
    // Notes are taken before the list is written, even when the phone field fails its check.
    takeQuickNotes(request);
    const QString phone = request.value(QStringLiteral("myphone"));
    ServiceResponse page;
    page.contentType = "text/plain; charset=utf-8";
    // A phone that is not 11 digits gets the page for an empty list rather than an error.
    page.body = ExchangePage::write(PhoneEntryCheck::isPhone(phone) ? m_queue.entriesOf(phone) : QList<QueuedEntry>());
    return page;
}

ServiceResponse ServiceHandlers::remove(const ServiceRequest &request)
{
    bool isNumber = false;
    const qint64 id = request.value(QStringLiteral("id")).toLongLong(&isNumber);
    const QString phone = request.value(QStringLiteral("myphone"));
    // Ids such as "abc", "0" or "-3" are refused with 400. remove() is then given both the id and
    // the phone.
    if (!isNumber || id <= 0 || !PhoneEntryCheck::isPhone(phone))
        return ServiceResponse::text(400, QStringLiteral("需要记录编号和11位手机号"));
    // Any false answer from remove() becomes a 404.
    if (!m_queue.remove(id, phone))
        return ServiceResponse::text(404, QStringLiteral("没有这条记录"));
    return ServiceResponse::text(200, QStringLiteral("已删除"));
}

ServiceResponse ServiceHandlers::phoneList(const ServiceRequest &request)
{
    QJsonArray entries;
    const QString phone = request.value(QStringLiteral("myphone"));
    // An invalid phone gets an empty "entries" array, but the notes are still sent.
    if (PhoneEntryCheck::isPhone(phone)) {
        for (const QueuedEntry &queued : m_queue.entriesOf(phone)) {
            // The id is sent as a JSON string, not a number.
            entries.append(QJsonObject{{QStringLiteral("id"), QString::number(queued.id)},
                                       {QStringLiteral("kind"), queued.entry.kind},
                                       {QStringLiteral("amount"), queued.entry.amount},
                                       {QStringLiteral("note"), queued.entry.note},
                                       {QStringLiteral("date"), queued.entry.date}});
        }
    }
    const QJsonObject notes{{Expense, QJsonArray::fromStringList(quickNotes(Expense))},
                            {Income, QJsonArray::fromStringList(quickNotes(Income))}};
    return json(QJsonObject{{QStringLiteral("entries"), entries}, {QStringLiteral("notes"), notes}});
}

void ServiceHandlers::takeQuickNotes(const ServiceRequest &request)
{
    // For one kind, collects the request's usable notes in their order.
    const auto take = [this, &request](const QString &field, const QString &kind) {
        QStringList notes;
        for (const QString &note : request.values(field)) {
            const QString trimmed = note.trimmed();
            // The same checks as a note typed on the phone, so that tapping one always saves.
            const bool usable = !trimmed.isEmpty() && trimmed.size() <= QuickNoteMaxLength
                && PhoneEntryCheck::noteProblem(trimmed).isEmpty();
            // Duplicates are dropped, and the first 12 distinct usable notes are kept. A note over
            // 20 characters is skipped, not cut, so 15 usable notes keep the first 12.
            if (usable && !notes.contains(trimmed) && notes.size() < QuickNoteCount)
                notes.append(trimmed);
        }
        // Only a request that sends notes replaces them; nothing is written when they are the same.
        if (!notes.isEmpty() && notes != m_queue.quickNotes(kind))
            m_queue.setQuickNotes(kind, notes);
    };
    // The two kinds are independent, so a request that sends only expense notes leaves the stored
    // income notes as they were.
    take(ExpenseNoteField, Expense);
    take(IncomeNoteField, Income);
}

QStringList ServiceHandlers::quickNotes(const QString &kind)
{
    const QStringList stored = m_queue.quickNotes(kind);
    // An empty stored list falls back to the defaults. takeQuickNotes never stores an empty list.
    return stored.isEmpty() ? defaultNotes(kind) : stored;
}

QStringList ServiceHandlers::defaultNotes(const QString &kind)
{
    // Any kind other than Income, including unknown text, gets the expense defaults.
    if (kind == Income)
        return {QStringLiteral("工资"), QStringLiteral("奖金"), QStringLiteral("红包"), QStringLiteral("报销")};
    return {QStringLiteral("早饭"), QStringLiteral("午饭"),   QStringLiteral("晚饭"), QStringLiteral("买菜"),
            QStringLiteral("交通"), QStringLiteral("日用品"), QStringLiteral("水果"), QStringLiteral("话费")};
}
