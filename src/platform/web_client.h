#pragma once

#include <memory>
#include <string>

#include "engine/async_operation.h"

namespace platform {

// One HTTP GET of a text body. The backend completes it on the main thread (a routine can wait for
// it with engine::WaitFor); until then `isDone()` is false and the fields below are unset.
class WebRequest : public engine::AsyncOperation {
 public:
  std::string url;
  bool succeeded = false;  // a 2xx answer whose body arrived whole
  long status = 0;         // HTTP status, 0 when no answer came
  std::string body;
  std::string error;  // why it failed, for the log
};

class WebClient {
 public:
  virtual ~WebClient() = default;
  virtual std::shared_ptr<WebRequest> Get(const std::string& url) = 0;
};

// Fails every request at once: the stand-in before the application installs a real client.
class OfflineWebClient final : public WebClient {
 public:
  std::shared_ptr<WebRequest> Get(const std::string& url) override {
    auto request = std::make_shared<WebRequest>();
    request->url = url;
    request->error = "offline";
    request->Complete();
    return request;
  }
};

}  // namespace platform
