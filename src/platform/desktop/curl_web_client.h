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

struct CurlLibrary;

// HTTP GET over libcurl, which is loaded by the first request. All transfers run on one worker thread (a curl multi handle); each request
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
  // Opens libcurl and starts the worker, on the first request; false (and why) when it cannot.
  bool Start(std::string* why);
  void Run();

  Options options_;
  const CurlLibrary* curl_ = nullptr;
  void* multi_ = nullptr;  // CURLM*
  std::mutex mutex_;
  std::deque<std::shared_ptr<Transfer>> incoming_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace platform
