/*
 * Runs CurlWebClient against a small local HTTP server and checks when its requests complete and
 * what they report. A request turns done only while frames run, so the tests get it from the
 * client, pump frames through the engine fixture and then read status, body and error. Routes are
 * set on the server before the request that uses them. The shared pointer keeps a request readable
 * after its client is gone.
 */
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/desktop/curl_web_client.h"
#include "support/engine_fixture.h"
#include "support/http_test_server.h"

namespace {

using platform::CurlWebClient;
using platform::WebRequest;
using testing_support::HttpTestServer;

constexpr std::size_t kMiB = 1024 * 1024;

class CurlWebClientTest : public testing_support::EngineFixture {
 protected:
  // Runs frames until the request completes (or a generous wall-clock bound passes).
  void PumpUntilDone(const std::shared_ptr<WebRequest>& request) {
    // Ten seconds is far above the 300 ms timeout used below, so reaching the bound means the
    // request is stuck, not slow.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!request->isDone() && std::chrono::steady_clock::now() < deadline) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // ASSERT_TRUE needs a function returning void, and its failure leaves only this helper, so the
    // calling test carries on.
    ASSERT_TRUE(request->isDone()) << request->url;
  }
  std::shared_ptr<WebRequest> Fetch(CurlWebClient& client, const std::string& url) {
    auto request = client.Get(url);
    PumpUntilDone(request);
    return request;
  }

  HttpTestServer server;
};

TEST_F(CurlWebClientTest, CompletesOnTheMainThreadInALaterFrame) {
  server.Set("/file.txt", {200, "line one\nline two\n"});
  CurlWebClient client;
  auto request = client.Get(server.url() + "/file.txt?t=1");
  std::thread::id completedOn;
  request->OnCompleted([&] { completedOn = std::this_thread::get_id(); });
  // Even a transfer that is already over waits for the frame loop.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(request->isDone());
  PumpUntilDone(request);
  // The callback ran on the thread that pumps the frames; had it not run at all, the
  // default-constructed id would fail here too.
  EXPECT_EQ(completedOn, std::this_thread::get_id());
  EXPECT_TRUE(request->succeeded) << request->error;
  EXPECT_EQ(request->status, 200);
  EXPECT_EQ(request->body, "line one\nline two\n");
  EXPECT_EQ(server.requests(), std::vector<std::string>{"/file.txt?t=1"});
}

TEST_F(CurlWebClientTest, OutcomesByAnswer) {
  // The bodies straddle the limit: exactly 1 MiB passes, one byte more fails with an empty body
  // even though the status is 200.
  server.Set("/limit", {200, std::string(kMiB, 'a')});
  server.Set("/over", {200, std::string(kMiB + 1, 'a')});
  server.Set("/over-unannounced", {200, std::string(kMiB + 1, 'a'), false});
  server.Set("/unannounced", {200, "short", false});
  server.Set("/gone", {404, "not here"});
  server.Set("/broken", {500, "oops"});
  server.Set("/moved", {302, "", true, "Location: /limit\r\n"});
  server.Set("/loop", {302, "", true, "Location: /loop\r\n"});
  struct Case {
    std::string url;
    bool succeeded;
    long status;
    std::size_t bodySize;
  };
  const std::string base = server.url();
  // A status of 0 goes with the requests that got no HTTP answer: a refused port, a file URL and
  // an empty one. The redirect loop ends with the 302 it kept getting.
  const Case cases[] = {
      {base + "/limit", true, 200, kMiB},
      {base + "/unannounced", true, 200, 5},
      {base + "/moved", true, 200, kMiB},
      {base + "/over", false, 200, 0},
      {base + "/over-unannounced", false, 200, 0},
      {base + "/gone", false, 404, 0},
      {base + "/broken", false, 500, 0},
      {base + "/loop", false, 302, 0},
      {"http://127.0.0.1:" + std::to_string(HttpTestServer::UnusedPort()) + "/x", false, 0, 0},
      {"file:///etc/hostname", false, 0, 0},
      {"", false, 0, 0},
  };
  CurlWebClient client;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto request = Fetch(client, c.url);
    EXPECT_EQ(request->succeeded, c.succeeded) << request->error;
    EXPECT_EQ(request->status, c.status);
    EXPECT_EQ(request->body.size(), c.bodySize);
    EXPECT_EQ(request->error.empty(), c.succeeded) << request->error;
  }
}

TEST_F(CurlWebClientTest, RequestsRunSideBySideAndASilentServerTimesOut) {
  server.Set("/silent", {.hang = true});
  CurlWebClient::Options options;
  options.totalTimeoutMs = 300;
  CurlWebClient client(options);
  auto silent = client.Get(server.url() + "/silent");
  auto refused = client.Get("http://127.0.0.1:" + std::to_string(HttpTestServer::UnusedPort()) + "/x");
  PumpUntilDone(refused);
  EXPECT_FALSE(silent->isDone());  // the hanging transfer does not hold up the other one
  PumpUntilDone(silent);
  EXPECT_FALSE(silent->succeeded);
  EXPECT_FALSE(silent->error.empty());
}

TEST_F(CurlWebClientTest, ShuttingDownFailsTheTransfersInFlight) {
  server.Set("/silent", {.hang = true});
  auto client = std::make_unique<CurlWebClient>();
  auto request = client->Get(server.url() + "/silent");
  Frames(2);
  // Destroying the client must still bring the request to a failed end, or a caller waiting on it
  // would never hear back.
  client.reset();
  PumpUntilDone(request);
  EXPECT_FALSE(request->succeeded);
}

}  // namespace
