#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/web_client.h"

namespace platform {

// HTTP GET over libcurl. All transfers run on one worker thread (a curl multi handle), which also
// loads libcurl when the first request comes (see CurlLibrary); each request
// is completed on the engine's main thread, in the frame after its transfer ended, so a routine that
// waits for it resumes there. Certificates and host names are verified, redirects are bounded, and a
// body larger than `maxBodyBytes` aborts its transfer and fails the request.
class CurlWebClient final : public WebClient {
 public:
  struct Options {
    long connectTimeoutMs = 10'000;
    long totalTimeoutMs = 30'000;
    long maxRedirects = 5;
    std::size_t maxBodyBytes = 1024 * 1024;
  };

  CurlWebClient();
  explicit CurlWebClient(Options options);
  // Aborts the transfers still running; their requests fail in a later frame of a running engine.
  ~CurlWebClient() override;
  CurlWebClient(const CurlWebClient&) = delete;
  CurlWebClient& operator=(const CurlWebClient&) = delete;

  // Needs a running engine, whose frame loop completes the request.
  std::shared_ptr<WebRequest> Get(const std::string& url) override;

  struct Transfer;  // one request's state, shared by the worker and the main thread

 private:
  void Run();

  Options options_;
  std::mutex mutex_;
  std::condition_variable firstRequest_;  // the worker waits on it until libcurl is wanted
  void* multi_ = nullptr;        // CURLM*; set by the worker once libcurl is loaded
  std::string unavailable_;      // why no request can be made, once the worker found libcurl missing
  std::deque<std::shared_ptr<Transfer>> incoming_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace platform
