#pragma once

#include "tables/config.h"
#include "tables/rate_limit.h"
#include "tables/service.h"

#include <memory>
#include <string>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace velmor::tables {

// The service over HTTP, JSON in and out under /v1/; the page's origins allowed by the
// configuration; requests limited in rate per address and per player.
class HttpApi {
public:
    HttpApi(Service& service, const Config& config);
    ~HttpApi();
    HttpApi(const HttpApi&) = delete;
    HttpApi& operator=(const HttpApi&) = delete;

    // The port bound (a free one for port 0), or -1 when the address cannot be bound.
    int Bind(const std::string& host, int port);
    // Serves until Stop; false when the server could not run.
    bool Serve();
    // Whether Serve() has begun: a Stop() before it finds nothing to stop.
    bool Listening() const;
    void Stop();

private:
    class Server;
    void Route();
    // Whether the request goes on to its route; otherwise its answer is made.
    bool Admit(const httplib::Request& request, httplib::Response& response);
    bool PlayerMayCall(const std::string& player, httplib::Response& response);
    void OpenSession(const httplib::Request& request, httplib::Response& response);
    void SubmitGame(const httplib::Request& request, httplib::Response& response);
    void ShowBoard(const httplib::Request& request, httplib::Response& response);
    void ShowGame(const httplib::Request& request, httplib::Response& response);
    void NamePlayer(const httplib::Request& request, httplib::Response& response);
    void ErasePlayer(const httplib::Request& request, httplib::Response& response);

    Service& m_service;
    const Config& m_config;
    RateLimiter m_perAddress;
    RateLimiter m_perPlayer;
    std::unique_ptr<Server> m_server;
};

} // namespace velmor::tables
