/*
 * Carries each request from the main thread to one worker and its outcome back, matched by id.
 * Send files the callback in waiting and queues a job; Run takes jobs in order, Execute turns each
 * into a response, and Pump pairs finished responses with their waiting entries and calls back.
 * Pump also fails overdue entries by itself, so a worker held up by a slow server delays later
 * jobs but not the report of their failure.
 */
#include "engine/services/HttpClient.h"

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <thread>

#include "engine/core/Trace.h"

namespace Engine::Services {
namespace {

using Clock = std::chrono::steady_clock;

struct Job {
    std::uint64_t id;
    HttpRequest request;
    Clock::time_point deadline;
};

struct Waiting {
    HttpClient::Done done;
    std::string method;
    std::string path;
    std::size_t sent;
    Clock::time_point started;
    Clock::time_point deadline;
};

std::string Describe(httplib::Error error) { return httplib::to_string(error); }

}  // namespace

// The address fields and urlError are written before the worker starts and not changed after, so
// both threads read them without the lock. The queue, finished and stopping are shared under
// mutex.
struct HttpClient::Impl {
    std::string baseUrl;
    std::string host;
    int port = 0;
    std::string urlError;

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> queue;
    std::vector<std::pair<std::uint64_t, HttpResponse>> finished;
    bool stopping = false;
    httplib::Client* inFlight = nullptr;  // the worker's, while it runs a request; under `mutex`
    std::thread worker;

    // Main thread only.
    std::uint64_t nextId = 1;
    std::map<std::uint64_t, Waiting> waiting;

    void Run() {
        std::unique_ptr<httplib::Client> client;
        if (urlError.empty()) {
            client = std::make_unique<httplib::Client>(host, port);
            client->set_keep_alive(true);
            // Headers and body go out in separate writes; Nagle would hold the body for an ACK.
            client->set_tcp_nodelay(true);
        }
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stopping || !queue.empty(); });
                // Tested before a job is taken, so requests still queued at shutdown are dropped
                // unsent.
                if (stopping) return;
                job = std::move(queue.front());
                queue.pop_front();
                if (client) inFlight = client.get();
            }
            HttpResponse response = Execute(client.get(), job);
            std::lock_guard lock(mutex);
            // The client is a local of this function, so the pointer has to be cleared before the
            // loop can return; the destructor would otherwise call stop on a destroyed object.
            inFlight = nullptr;
            finished.emplace_back(job.id, std::move(response));
        }
    }

    HttpResponse Execute(httplib::Client* client, const Job& job) {
        HttpResponse response;
        if (!client) {
            response.error = urlError;
            return response;
        }
        // Time spent queued counts: with a 5000 ms limit and 1200 ms behind other jobs, 3800 ms
        // are left. A job with nothing left is answered without touching the network.
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(job.deadline - Clock::now());
        if (left.count() <= 0) {
            response.error = "timed out before it was sent";
            return response;
        }
        // Each phase gets the whole remainder, so together they can outlast the deadline; the
        // receiver's clock check cuts off a body that trickles in.
        client->set_connection_timeout(left);
        client->set_read_timeout(left);
        client->set_write_timeout(left);
        httplib::Headers headers(job.request.headers.begin(), job.request.headers.end());
        std::string body;
        bool tooLong = false;
        auto receiver = [&](const char* data, std::size_t length) {
            if (body.size() + length > MAX_ANSWER_BYTES) {
                tooLong = true;
                return false;
            }
            body.append(data, length);
            return Clock::now() < job.deadline;
        };
        const HttpRequest& request = job.request;
        httplib::Request raw;
        raw.method = request.method;
        raw.path = request.path;
        raw.headers = std::move(headers);
        if (!request.body.empty() || request.method != "GET") {
            raw.body = request.body;
            raw.set_header("Content-Type", "application/json");
        }
        raw.content_receiver = [&](const char* data, std::size_t length, std::uint64_t, std::uint64_t) {
            return receiver(data, length);
        };
        httplib::Result result = client->send(raw);
        if (!result) {
            // httplib reports a refusal by the receiver only as a cancelled request, so the flag
            // and the clock tell an oversized answer from a late one.
            if (tooLong) {
                response.error = "the answer was longer than " + std::to_string(MAX_ANSWER_BYTES) + " bytes";
            } else if (Clock::now() + std::chrono::milliseconds(5) >= job.deadline) {
                // A socket timeout can fire slightly early, hence the 5 ms of slack: a failure
                // 4996 ms into a 5000 ms limit is still named a timeout.
                response.error = "no answer within " + std::to_string(job.request.timeLimit.count()) + " ms";
            } else {
                response.error = Describe(result.error());
            }
            return response;
        }
        response.status = result->status;
        response.body = std::move(body);
        return response;
    }
};

namespace {

struct Address {
    std::string host;
    int port = 0;
};

std::optional<Address> ReadUrl(const std::string& url) {
    static const std::regex URL(R"(^http://([A-Za-z0-9.\-]+|\[[0-9A-Fa-f:]+\]):([0-9]{1,5})/?$)");
    std::smatch match;
    if (!std::regex_match(url, match, URL)) return std::nullopt;
    // At most five digits get here, so stoi cannot overflow; 99999 is turned away by the range
    // check.
    const int port = std::stoi(match[2].str());
    if (port < 1 || port > 65535) return std::nullopt;
    std::string host = match[1].str();
    if (host.front() == '[') host = host.substr(1, host.size() - 2);
    return Address{host, port};
}

}  // namespace

bool HttpClient::IsUsableUrl(const std::string& baseUrl) { return ReadUrl(baseUrl).has_value(); }

HttpClient::HttpClient(const std::string& baseUrl) : _impl(std::make_shared<Impl>()) {
    _impl->baseUrl = baseUrl;
    if (const auto address = ReadUrl(baseUrl)) {
        _impl->host = address->host;
        _impl->port = address->port;
    } else {
        _impl->urlError = "'" + baseUrl + "' is no services address (http://host:port)";
    }
    // Started last, once the address or urlError is in place, because Run reads them at once. The
    // raw pointer stays valid since the destructor joins before _impl is released.
    _impl->worker = std::thread([impl = _impl.get()] { impl->Run(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(_impl->mutex);
        _impl->stopping = true;
        // Shutting the socket down is the one call httplib allows from another thread.
        if (_impl->inFlight) _impl->inFlight->stop();
    }
    _impl->wake.notify_all();
    // The lock must be free by now: the worker takes it to store its last response and to see
    // stopping. Callbacks still waiting are discarded uncalled.
    _impl->worker.join();
}

const std::string& HttpClient::BaseUrl() const { return _impl->baseUrl; }

void HttpClient::Send(HttpRequest request, Done done) {
    const auto now = Clock::now();
    const auto deadline = now + request.timeLimit;
    const std::uint64_t id = _impl->nextId++;
    // Filled in before the request is moved into the job below, which would leave its strings
    // unspecified.
    _impl->waiting[id] = Waiting{std::move(done), request.method, request.path, request.body.size(), now, deadline};
    {
        std::lock_guard lock(_impl->mutex);
        _impl->queue.push_back(Job{id, std::move(request), deadline});
    }
    _impl->wake.notify_one();
}

void HttpClient::Pump() {
    std::vector<std::pair<std::uint64_t, HttpResponse>> finished;
    {
        std::lock_guard lock(_impl->mutex);
        finished.swap(_impl->finished);
    }
    const auto now = Clock::now();
    std::vector<std::pair<Waiting, HttpResponse>> deliver;
    for (auto& [id, response] : finished) {
        auto found = _impl->waiting.find(id);
        if (found == _impl->waiting.end()) continue;  // timed out already
        deliver.emplace_back(std::move(found->second), std::move(response));
        _impl->waiting.erase(found);
    }
    for (auto it = _impl->waiting.begin(); it != _impl->waiting.end();) {
        if (now < it->second.deadline) {
            ++it;
            continue;
        }
        HttpResponse late;
        const auto limit =
            std::chrono::duration_cast<std::chrono::milliseconds>(it->second.deadline - it->second.started);
        late.error = "no answer within " + std::to_string(limit.count()) + " ms";
        deliver.emplace_back(std::move(it->second), std::move(late));
        it = _impl->waiting.erase(it);
    }
    // Callbacks run only after both loops are done with waiting and with the lock released, so one
    // may call Send, or even Pump, without upsetting an iteration or deadlocking.
    for (auto& [waiting, response] : deliver) {
        if (Trace::Enabled("net")) {
            const double ms = std::chrono::duration<double, std::milli>(now - waiting.started).count();
            std::vector<TraceField> fields = {Field("method", waiting.method),      Field("path", waiting.path),
                                              Field("status", response.status),     Field("ms", ms),
                                              Field("bytes", response.body.size()), Field("sent", waiting.sent)};
            if (!response.Answered()) fields.push_back(Field("error", response.error));
            Trace::Emit("net", "request", std::move(fields));
        }
        if (waiting.done) waiting.done(response);
    }
}

// Counts requests queued, in flight, or finished but not yet pumped. Inside a callback the whole
// batch being delivered is already gone from it.
std::size_t HttpClient::Pending() const { return _impl->waiting.size(); }

}  // namespace Engine::Services
