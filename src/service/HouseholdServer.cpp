/*
 * Runs the HTTP service on cpp-httplib. listen makes one Endpoint per address, each with its own
 * server, settings and thread, and binds them all to one port. Every request first passes admit
 * with its address and presented key. Admitted GET and POST requests are converted into a
 * ServiceRequest and passed to handle, and the ServiceResponse is copied back. stop stops each
 * server and joins its thread, and the destructor calls it.
 */
#include "HouseholdServer.h"

#include "service/ServiceHandlers.h"

#include <httplib.h>

#include <thread>

namespace {

// The read and write timeouts cut off a stalled client after 10 seconds; an idle kept-alive
// connection closes after 5 seconds or 20 requests.
constexpr int ReadTimeoutSeconds = 10;
constexpr int WriteTimeoutSeconds = 10;
constexpr int KeepAliveSeconds = 5;
constexpr int KeepAliveRequests = 20;

QString fromStd(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The names and values of the library's parsed parameters are decoded as UTF-8 and kept in the
// order the library holds them.
ServiceRequest requestFrom(const httplib::Request &request)
{
    ServiceRequest converted;
    converted.method = QByteArray::fromStdString(request.method);
    converted.path = QByteArray::fromStdString(request.path);
    converted.fields.reserve(qsizetype(request.params.size()));
    for (const auto &[name, value] : request.params)
        converted.fields.append({fromStd(name), fromStd(value)});
    return converted;
}

void answer(const ServiceResponse &response, httplib::Response &out)
{
    out.status = response.status;
    for (const auto &[name, value] : response.headers)
        out.set_header(name.toStdString(), value.toStdString());
    out.set_content(response.body.toStdString(), response.contentType.toStdString());
}

// The key may come as the k parameter or in the Cookie header; presentedKey chooses between them.
QString keyOf(const httplib::Request &request)
{
    return ServiceHandlers::presentedKey(fromStd(request.get_param_value("k")),
                                         fromStd(request.get_header_value("Cookie")));
}

// IPv6 addresses get brackets so that the message reads as address:port, such as [::1]:8080.
QString addressText(const QHostAddress &address)
{
    return address.protocol() == QAbstractSocket::IPv6Protocol ? u'[' + address.toString() + u']' : address.toString();
}

} // namespace

struct HouseholdServer::Endpoint
{
    QHostAddress address;
    httplib::Server server;
    std::thread thread;
};

HouseholdServer::HouseholdServer(ServiceHandlers &handlers, const ServiceLimits &limits)
    : m_handlers(handlers), m_limits(limits)
{ }

HouseholdServer::~HouseholdServer()
{
    stop();
}

std::unique_ptr<HouseholdServer::Endpoint> HouseholdServer::makeEndpoint(const QHostAddress &address)
{
    auto endpoint = std::make_unique<Endpoint>();
    endpoint->address = address;
    httplib::Server &server = endpoint->server;
    // A setting below 1 still gives one worker.
    const size_t workers = size_t(std::max(1, m_limits.workerThreads));
    server.new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    server.set_payload_max_length(size_t(m_limits.maxBodyBytes));
    server.set_read_timeout(ReadTimeoutSeconds, 0);
    server.set_write_timeout(WriteTimeoutSeconds, 0);
    server.set_keep_alive_timeout(KeepAliveSeconds);
    server.set_keep_alive_max_count(KeepAliveRequests);
    server.set_default_headers({{"X-Content-Type-Options", "nosniff"},
                                {"Cache-Control", "no-store"},
                                {"Referrer-Policy", "no-referrer"},
                                {"X-Frame-Options", "DENY"}});

    // Runs before the body is read: a client over its share or without the key costs nothing more.
    server.set_pre_routing_handler([this](const httplib::Request &request, httplib::Response &out) {
        const std::optional<ServiceResponse> refusal = m_handlers.admit(request.remote_addr, keyOf(request));
        if (!refusal)
            return httplib::Server::HandlerResponse::Unhandled;
        answer(*refusal, out);
        return httplib::Server::HandlerResponse::Handled;
    });
    const auto handle = [this](const httplib::Request &request, httplib::Response &out) {
        answer(m_handlers.handle(requestFrom(request)), out);
    };
    // Every path goes to the same handler for GET and POST; routing is left to ServiceHandlers.
    server.Get(".*", handle);
    server.Post(".*", handle);
    server.set_error_handler([](const httplib::Request &, httplib::Response &out) {
        // Only answers the handlers did not write themselves: the library's refusals.
        if (!out.body.empty())
            return;
        // A refusal made by the library carries only its status, such as 413 for a body over the
        // limit, and gets a short Chinese text here.
        const QString message = out.status == 413 ? QStringLiteral("提交的内容太大")
            : out.status == 404                   ? QStringLiteral("没有这个页面")
                                                  : QStringLiteral("请求有误（%1）").arg(out.status);
        out.set_content(message.toStdString(), "text/plain; charset=utf-8");
    });
    server.set_exception_handler([](const httplib::Request &, httplib::Response &out, std::exception_ptr) {
        // Any exception thrown while a request is handled becomes a 500 with a fixed text.
        out.status = 500;
        out.set_content(QStringLiteral("服务内部错误").toStdString(), "text/plain; charset=utf-8");
    });
    return endpoint;
}

bool HouseholdServer::listen(const QList<QHostAddress> &addresses, quint16 port, QString *error)
{
    // Endpoints from an earlier call are stopped first, so a second call replaces them rather than
    // adding to them.
    stop();
    if (addresses.isEmpty()) {
        *error = QStringLiteral("没有可以监听的地址");
        return false;
    }
    for (const QHostAddress &address : addresses) {
        std::unique_ptr<Endpoint> endpoint = makeEndpoint(address);
        const std::string host = address.toString().toStdString();
        bool bound = false;
        // With port 0 the first address takes any free port and port is set to it, so every later
        // address binds that same number: if the first takes 54321, the second calls
        // bind_to_port(host, 54321).
        if (port == 0) {
            const int taken = endpoint->server.bind_to_any_port(host);
            bound = taken > 0;
            port = quint16(std::max(taken, 0));
        } else {
            bound = endpoint->server.bind_to_port(host, port);
        }
        if (!bound) {
            *error = QStringLiteral("无法在 %1:%2 上监听（端口可能已被占用，或这个地址不属于本机）")
                         .arg(addressText(address))
                         .arg(port);
            // One failed address stops the endpoints already started, which keeps listen all or
            // nothing.
            stop();
            return false;
        }
        start(*endpoint);
        m_endpoints.push_back(std::move(endpoint));
    }
    m_port = port;
    return true;
}

void HouseholdServer::start(Endpoint &endpoint)
{
    httplib::Server *server = &endpoint.server;
    // The socket is already bound, so the thread only runs the accept loop.
    endpoint.thread = std::thread([server] { server->listen_after_bind(); });
    // The library ignores stop() until its loop runs; waiting here makes stop() always work.
    for (int waited = 0; !server->is_running() && waited < 2000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void HouseholdServer::stop()
{
    // Each thread is joined after its server has been told to stop.
    for (std::unique_ptr<Endpoint> &endpoint : m_endpoints) {
        endpoint->server.stop();
        if (endpoint->thread.joinable())
            endpoint->thread.join();
    }
    m_endpoints.clear();
    m_port = 0;
}

QList<QHostAddress> HouseholdServer::addresses() const
{
    QList<QHostAddress> addresses;
    for (const std::unique_ptr<Endpoint> &endpoint : m_endpoints)
        addresses.append(endpoint->address);
    return addresses;
}
