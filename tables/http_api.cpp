/*
 * Turns HTTP requests into calls on the Service and its outcomes into JSON answers, or raw bytes
 * for a game's log. A request first meets Admit, as the pre-routing handler; a route's pattern
 * then picks a handler, which calls the service and passes the Outcome through Accepted. Accepted
 * yields the value or sends the refusal itself, so a handler given null has nothing left to do. An
 * exception from a handler becomes a 503 in SendStoreFailure. Bind has to succeed before Serve,
 * and the handlers run on several threads that share the service and both rate limiters.
 */
#include "tables/http_api.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace velmor::tables {

namespace {

using httplib::Request;
using httplib::Response;
using Json = nlohmann::json;

// Wall-clock milliseconds since the Unix epoch, the one unit handed to the service and to both
// rate limiters.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void Send(Response& response, int status, const Json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

void SendError(Response& response, int status, std::string_view reason) {
    Send(response, status, Json{{"error", reason}});
}

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// Refusal gains a value. The return after it serves a value outside the enumeration.
int StatusOf(Refusal refusal) {
    switch (refusal) {
    case Refusal::BadRequest:
    case Refusal::Malformed:
        return 400;
    case Refusal::NotYet:
        return 403;
    case Refusal::NoSession:
    case Refusal::NoPlayer:
    case Refusal::NoGame:
        return 404;
    case Refusal::SessionUsed:
    case Refusal::SentBefore:
        return 409;
    case Refusal::NotWhole:
    case Refusal::WrongGame:
    case Refusal::TooFast:
        return 422;
    }
    return 400;
}

// The outcome's value, or false with its refusal sent.
template <typename T> const T* Accepted(const Outcome<T>& outcome, Response& response) {
    // The pointer returned below points into the outcome, so the outcome must outlive its use; the
    // handlers that read the value hold the outcome in a local for that reason.
    if (const auto* refused = std::get_if<Refused>(&outcome)) {
        SendError(response, StatusOf(refused->refusal), refused->reason);
        return nullptr;
    }
    return &std::get<T>(outcome);
}

// The request's JSON object, or nothing with the refusal sent.
std::optional<Json> JsonBody(const Request& request, Response& response) {
    // The server as a whole admits bodies up to MaxLogBytes, so JSON requests have their own limit
    // here, applied before any parsing is spent on them.
    if (request.body.size() > Service::MaxRequestBytes) {
        SendError(response, 413, "the request is too large");
        return std::nullopt;
    }
    // With false as the last argument a syntax error gives a discarded value instead of an
    // exception. That value is not an object either, so broken text and a valid `[1]` get the same
    // 400.
    Json body = Json::parse(request.body, nullptr, false);
    if (!body.is_object()) {
        SendError(response, 400, "the body is not a JSON object");
        return std::nullopt;
    }
    return body;
}

// A missing field and one of another type both read as empty: {"player": 7} gives "". The caller
// cannot tell them apart and passes the empty text on to be judged.
std::string TextField(const Json& body, const char* key) {
    const auto found = body.find(key);
    return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

Json AnswerJson(const Answer& answer) {
    return {{"game", answer.game},
            {"score", answer.score},
            {"ticks", answer.ticks},
            {"rank", answer.rank},
            {"best", answer.best}};
}

Json BoardJson(const BoardView& view) {
    // Made an array explicitly, so that a board without entries is sent as [] and not as null.
    Json entries = Json::array();
    for (const BoardEntry& entry : view.entries) {
        entries.push_back({{"rank", entry.rank},
                           {"name", entry.name},
                           {"score", entry.score},
                           {"date", DayOf(entry.atMs)},
                           {"game", entry.game}});
    }
    Json board{{"speed", view.speed}, {"board", BoardName(view.board)}, {"entries", entries}};
    if (view.board == Board::Today) {
        board["day"] = view.day;
    }
    // The key is left out when the view has no standing for a player, so a client must test for
    // it.
    if (view.player) {
        board["player"] = {{"rank", view.player->rank},
                           {"score", view.player->score},
                           {"game", view.player->game}};
    }
    return board;
}

// The store could not answer: the client keeps its game and sends it again later.
void SendStoreFailure(const Request&, Response& response, const std::exception_ptr& error) {
    // Rethrowing is the way to reach the message inside an exception_ptr. Something not derived
    // from std::exception leaves "unknown" in place. The message goes to stderr alone; the client
    // gets a fixed text.
    std::string reason = "unknown";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        reason = caught.what();
    } catch (...) {
    }
    std::fprintf(stderr, "velmor-tables: %s\n", reason.c_str());
    response.set_header("Retry-After", "5");
    SendError(response, 503, "the tables cannot be reached; try again later");
}

// Where a request comes from. Behind one of our proxies every player would share its address:
// the proxy names the player's in X-Forwarded-For, after whatever the player sent there, so the
// last address in it that no proxy of ours added is the player's.
std::string ClientAddress(const Request& request, const std::vector<std::string>& proxies) {
    const auto isProxy = [&](std::string_view address) {
        return std::find(proxies.begin(), proxies.end(), address) != proxies.end();
    };
    // The header is read only when the direct peer is a configured proxy; from anyone else it is
    // ignored, since a client can write what it likes there.
    if (!isProxy(request.remote_addr)) {
        return request.remote_addr;
    }
    const std::string header = request.get_header_value("X-Forwarded-For");
    std::string_view forwarded = header;
    // Read from the right, where the nearest proxy appends. With proxies P and Q, a request from P
    // with "X, C, Q" skips Q and returns C; X, which the client may have made up, is not looked
    // at.
    while (!forwarded.empty()) {
        const std::size_t comma = forwarded.rfind(',');
        std::string_view last = forwarded.substr(comma == std::string_view::npos ? 0 : comma + 1);
        // Without a comma the rest becomes empty, which ends the loop after this last piece.
        forwarded = forwarded.substr(0, comma == std::string_view::npos ? 0 : comma);
        // For a piece of spaces alone find_first_not_of gives npos, which min() cuts to the size,
        // so the piece becomes empty and is skipped. On the next line npos + 1 wraps to 0, which
        // keeps the empty case in range.
        last.remove_prefix(std::min(last.find_first_not_of(' '), last.size()));
        last.remove_suffix(last.size() - std::min(last.find_last_not_of(' ') + 1, last.size()));
        if (!last.empty() && !isProxy(last)) {
            return std::string(last);
        }
    }
    // The header was absent, or held nothing but proxies and blanks: the request counts against
    // the proxy itself.
    return request.remote_addr;
}

} // namespace

// The library listens with a backlog of 5: a burst of new clients would wait for the kernel's
// retries. The server's socket, once bound, listens again with the system's largest.
class HttpApi::Server final : public httplib::Server {
public:
    // The socket is a protected member of the library's class, hence the derived class. Calling
    // listen on a socket that already listens changes its backlog.
    void WidenBacklog() { ::listen(svr_sock_, SOMAXCONN); }
};

// Both the service and the configuration are kept by reference and must outlive this object.
HttpApi::HttpApi(Service& service, const Config& config)
    : m_service(service), m_config(config), m_perAddress(config.perAddress),
      m_perPlayer(config.perPlayer), m_server(std::make_unique<Server>()) {
    // Without it each small answer waits for the client's acknowledgement of the one before.
    m_server->set_tcp_nodelay(true);
    // A connection keeps its thread while it is open: an idle one is let go soon, since a
    // player's program sends its two requests minutes apart.
    m_server->set_keep_alive_max_count(1000);
    m_server->set_keep_alive_timeout(2);
    m_server->set_payload_max_length(Service::MaxLogBytes);
    const auto threads = static_cast<std::size_t>(config.threads);
    // The count is captured by value because the library calls this when it starts serving, after
    // the constructor has returned. The library owns the pool it is given.
    m_server->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    Route();
}

// Defined here, where Server is a complete type, as the unique_ptr needs to delete it.
HttpApi::~HttpApi() = default;

int HttpApi::Bind(const std::string& host, int port) {
    // The two library calls report failure differently, one by a negative port and the other by
    // false; both come out as -1.
    const int bound = port == 0 ? m_server->bind_to_any_port(host)
                                : (m_server->bind_to_port(host, port) ? port : -1);
    if (bound > 0) {
        m_server->WidenBacklog();
    }
    return bound;
}

bool HttpApi::Serve() {
    return m_server->listen_after_bind();
}

bool HttpApi::Listening() const {
    return m_server->is_running();
}

void HttpApi::Stop() {
    m_server->stop();
}

// The page's origin allowed, a browser's preflight answered, and the address's rate spent.
bool HttpApi::Admit(const Request& request, Response& response) {
    // The origin's headers are set before anything can be refused, so that a page's script can
    // also read a 429 or a later error. An origin not listed is not refused here: it gets no such
    // header, and the browser withholds the answer from the page.
    const std::string origin = request.get_header_value("Origin");
    if (!origin.empty() && std::find(m_config.origins.begin(), m_config.origins.end(), origin) !=
                               m_config.origins.end()) {
        response.set_header("Access-Control-Allow-Origin", origin);
        // The answer differs with the Origin header, so a cache must not give one origin's copy to
        // another.
        response.set_header("Vary", "Origin");
    }
    // A preflight is answered for whatever path it names and before the rate is touched, so it
    // costs the address nothing.
    if (request.method == "OPTIONS") {
        response.set_header("Access-Control-Allow-Methods", "GET, POST, PUT, DELETE");
        response.set_header("Access-Control-Allow-Headers", "Content-Type");
        response.set_header("Access-Control-Max-Age", "600");
        response.status = 204;
        return false;
    }
    // The health check spends no rate, so frequent polling is not answered with 429.
    if (request.path != "/v1/health" &&
        !m_perAddress.Take(ClientAddress(request, m_config.proxies), NowMs())) {
        response.set_header("Retry-After", "1");
        SendError(response, 429, "too many requests from this address");
        return false;
    }
    return true;
}

bool HttpApi::PlayerMayCall(const std::string& player, Response& response) {
    // The identifier's form is tested first, so malformed text takes no place in the limiter. Such
    // text passes here with true and is left to the service.
    if (IsPlayerId(player) && !m_perPlayer.Take(player, NowMs())) {
        response.set_header("Retry-After", "1");
        SendError(response, 429, "too many requests for this player");
        return false;
    }
    return true;
}

void HttpApi::OpenSession(const Request& request, Response& response) {
    const std::optional<Json> body = JsonBody(request, response);
    if (!body) {
        return;
    }
    const std::string player = TextField(*body, "player");
    if (!PlayerMayCall(player, response)) {
        return;
    }
    // A speed that is absent or not an integer, such as 2.0 or "2", is passed on as 0.
    const auto speed = body->find("speed");
    const Outcome<Session> outcome = m_service.OpenSession(
        player, speed != body->end() && speed->is_number_integer() ? speed->get<int>() : 0,
        TextField(*body, "board"), NowMs());
    if (const Session* session = Accepted(outcome, response)) {
        // The seed goes out as text because it has 64 bits and many JSON readers keep numbers as
        // doubles: 2^53 + 1 would be read as 2^53.
        Json answer{{"id", session->id},
                    {"seed", std::to_string(session->seed)},
                    {"speed", session->speed},
                    {"board", BoardName(session->board)}};
        if (session->board == Board::Today) {
            answer["day"] = session->day;
        }
        Send(response, 201, answer);
    }
}

void HttpApi::SubmitGame(const Request& request, Response& response) {
    // The body is the log itself, not JSON, so JsonBody and its smaller limit are not used.
    const Outcome<Answer> outcome =
        m_service.SubmitGame(request.matches[1].str(), request.body, NowMs());
    if (const Answer* answer = Accepted(outcome, response)) {
        Send(response, 201, AnswerJson(*answer));
    }
}

void HttpApi::ShowBoard(const Request& request, Response& response) {
    const std::string speed = request.matches[1].str();
    // A single character becomes its distance from '0': "3" gives 3 and "x" gives 72, while "12"
    // gives 0. The range is not checked here.
    const Outcome<BoardView> outcome =
        m_service.ShowBoard(speed.size() == 1 ? speed[0] - '0' : 0, request.matches[2].str(),
                            request.get_param_value("player"), NowMs());
    if (const BoardView* view = Accepted(outcome, response)) {
        Send(response, 200, BoardJson(*view));
    }
}

void HttpApi::ShowGame(const Request& request, Response& response) {
    const Outcome<std::string> outcome = m_service.GameLog(request.matches[1].str(), NowMs());
    if (const std::string* log = Accepted(outcome, response)) {
        // No status is set, and the library then answers 200.
        response.set_content(*log, "application/octet-stream");
    }
}

void HttpApi::NamePlayer(const Request& request, Response& response) {
    const std::optional<Json> body = JsonBody(request, response);
    const std::string player = request.matches[1].str();
    // A bad body ends the request before the player's rate is spent; JsonBody has sent the answer
    // by then.
    if (!body || !PlayerMayCall(player, response)) {
        return;
    }
    const auto publish = body->find("publish");
    // Publishing needs a literal true: "publish": "true" or a missing field counts as false.
    const Outcome<Player> outcome = m_service.NamePlayer(
        player, TextField(*body, "name"),
        publish != body->end() && publish->is_boolean() && publish->get<bool>());
    if (const Player* named = Accepted(outcome, response)) {
        Send(response, 200, Json{{"name", named->name}, {"publish", named->published}});
    }
}

void HttpApi::ErasePlayer(const Request& request, Response& response) {
    // The outcome is a temporary, so the pointer may be tested within this condition but not kept.
    if (Accepted(m_service.ErasePlayer(request.matches[1].str()), response)) {
        response.status = 204;
    }
}

void HttpApi::Route() {
    using Handled = httplib::Server::HandlerResponse;
    httplib::Server& server = *m_server;
    server.set_pre_routing_handler([this](const Request& request, Response& response) {
        return Admit(request, response) ? Handled::Unhandled : Handled::Handled;
    });
    server.set_error_handler([](const Request&, Response& response) {
        // The library calls this for statuses of 400 and above, including those SendError has
        // already answered; the test for an empty body keeps their reasons. What remains are the
        // library's own refusals, such as an unknown path or a body over the limit.
        if (response.body.empty()) {
            SendError(response, response.status,
                      response.status == 404 ? "no such resource" : "refused");
        }
    });
    server.set_exception_handler(SendStoreFailure);
    server.Get("/v1/health", [this](const Request&, Response& response) {
        const bool healthy = m_service.Healthy();
        Send(response, healthy ? 200 : 503, Json{{"status", healthy ? "ok" : "down"}});
    });
    server.Post("/v1/sessions", [this](const Request& q, Response& r) { OpenSession(q, r); });
    // Each group takes one path segment and reaches the handler as matches[1], matches[2] in
    // order; the pattern must match the whole path.
    server.Post("/v1/sessions/([^/]+)/game",
                [this](const Request& q, Response& r) { SubmitGame(q, r); });
    server.Get("/v1/boards/([^/]+)/([^/]+)",
               [this](const Request& q, Response& r) { ShowBoard(q, r); });
    server.Get("/v1/games/([^/]+)", [this](const Request& q, Response& r) { ShowGame(q, r); });
    server.Put("/v1/players/([^/]+)", [this](const Request& q, Response& r) { NamePlayer(q, r); });
    server.Delete("/v1/players/([^/]+)",
                  [this](const Request& q, Response& r) { ErasePlayer(q, r); });
}

} // namespace velmor::tables
