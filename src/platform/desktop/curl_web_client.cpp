/*
 * Runs HTTP GET requests on one worker thread and hands each result back through the engine's
 * completion queue. Get puts a transfer in a queue guarded by the mutex and wakes the worker,
 * which drives the active transfers together through a single libcurl multi handle. The worker
 * fills in a transfer and then sets its finished flag; the completion waits for that flag before
 * it reads the transfer and fills the caller's request. Shutdown, a missing libcurl and a failed
 * start all set the same flag, so the completion is not left waiting.
 */
#include "platform/desktop/curl_web_client.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "platform/desktop/curl_library.h"

namespace platform {

// Shared between the worker and the queued completion, so it outlives whichever lets go first.
// libcurl holds raw pointers into it, so it must stay alive and in place until its easy handle is
// cleaned up.
struct CurlWebClient::Transfer {
  std::string url;
  std::size_t maxBodyBytes = 0;
  CURL* easy = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  bool bodyTooLarge = false;
  // Written by the worker before `finished` is set, read by the main thread after it is seen.
  std::string body;
  long status = 0;
  bool succeeded = false;
  std::string error;
  std::atomic<bool> finished{false};
};

namespace {

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<CurlWebClient::Transfer*>(user);
  // A body of exactly the limit is accepted. Returning fewer bytes than were offered makes libcurl
  // abort the transfer.
  const std::size_t bytes = size * count;
  // An oversized answer is refused as it streams in, whatever length the server announced.
  if (transfer->body.size() + bytes > transfer->maxBodyBytes) {
    transfer->bodyTooLarge = true;
    return 0;
  }
  transfer->body.append(data, bytes);
  return bytes;
}

// Leaves `finished` unset, because the worker still has to release the easy handle. The status
// stays 0 when no response arrived.
void Finish(const CurlLibrary& curl, CurlWebClient::Transfer& t, CURLcode result) {
  curl.easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.status);
  // Tested first, since a refusal by OnBody reaches here as a plain write error that would hide
  // the real cause.
  if (t.bodyTooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    t.error = "body larger than " + std::to_string(t.maxBodyBytes) + " bytes";
  } else if (result != CURLE_OK) {
    t.error = t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(curl.easy_strerror(result));
  } else if (t.status < 200 || t.status > 299) {
    t.error = "HTTP status " + std::to_string(t.status);
  } else {
    t.succeeded = true;
  }
  if (!t.succeeded) t.body.clear();
}

void Fail(CurlWebClient::Transfer& t, std::string error) {
  t.error = std::move(error);
  t.body.clear();
  // Stored last: the release order makes the error text visible to a thread that sees the flag.
  t.finished.store(true, std::memory_order_release);
}

// May return false with no handle, or leave one in `t.easy` that the caller must clean up if the
// transfer cannot start.
bool Configure(const CurlLibrary& curl, CurlWebClient::Transfer& t, const CurlWebClient::Options& o) {
  t.easy = curl.easy_init();
  if (!t.easy) return false;
  CURL* e = t.easy;
  curl.easy_setopt(e, CURLOPT_URL, t.url.c_str());
  // Lets the worker find the transfer again from a finished easy handle.
  curl.easy_setopt(e, CURLOPT_PRIVATE, &t);
  curl.easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
  curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  curl.easy_setopt(e, CURLOPT_WRITEDATA, &t);
  // Keeps libcurl from using signals for timeouts, which is unsuitable in a program with several
  // threads.
  curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl.easy_setopt(e, CURLOPT_MAXREDIRS, o.maxRedirects);
  curl.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, o.connectTimeoutMs);
  curl.easy_setopt(e, CURLOPT_TIMEOUT_MS, o.totalTimeoutMs);
  // Stops early when the server announces too large a size; OnBody covers answers that announce
  // none.
  curl.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBodyBytes));
  curl.easy_setopt(e, CURLOPT_USERAGENT, "rolvex/1.24.0");
  return true;
}

}  // namespace

CurlWebClient::CurlWebClient() : CurlWebClient(Options{}) {}

// The worker loads libcurl when the first request comes, so making the client costs nothing.
CurlWebClient::CurlWebClient(Options options) : options_(options) { worker_ = std::thread([this] { Run(); }); }

CurlWebClient::~CurlWebClient() {
  void* multi = nullptr;
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so the worker cannot miss it between testing its wait condition and
    // going to sleep.
    stopping_ = true;
    multi = multi_;
  }
  firstRequest_.notify_one();
  // A null handle needs no wakeup: the worker has yet to enter its loop, and checks `stopping_`
  // there first.
  if (multi) CurlLibrary::Get()->multi_wakeup(static_cast<CURLM*>(multi));
  worker_.join();
  // Safe to read without the lock once the worker has joined; by then Run has released its easy
  // handles, which must go before the multi handle.
  if (multi_) CurlLibrary::Get()->multi_cleanup(static_cast<CURLM*>(multi_));
}

std::shared_ptr<WebRequest> CurlWebClient::Get(const std::string& url) {
  auto request = std::make_shared<WebRequest>();
  request->url = url;
  engine::Engine* engine = engine::Engine::TryGet();
  if (!engine) {
    request->error = "no engine runs to complete the request";
    request->Complete();
    return request;
  }
  auto transfer = std::make_shared<Transfer>();
  transfer->url = url;
  transfer->maxBodyBytes = options_.maxBodyBytes;
  void* multi = nullptr;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) {
      // A transfer failed here still goes through the completion below, so the caller gets this
      // error the same way as a network one.
      Fail(*transfer, "web client is shutting down");
    } else if (!unavailable_.empty()) {
      Fail(*transfer, unavailable_);
    } else {
      incoming_.push_back(transfer);
      multi = multi_;  // null while the worker still loads libcurl: it looks at the queue once it has
    }
  }
  firstRequest_.notify_one();
  if (multi) CurlLibrary::Get()->multi_wakeup(static_cast<CURLM*>(multi));
  engine->QueueCompletion([transfer] { return transfer->finished.load(std::memory_order_acquire); },
                          [transfer, request] {
                            request->status = transfer->status;
                            request->succeeded = transfer->succeeded;
                            // Moved rather than copied, which leaves the transfer's body spent
                            // after this one completion.
                            request->body = std::move(transfer->body);
                            request->error = transfer->error;
                            if (!request->succeeded)
                              spdlog::debug("GET {} failed: {}", request->url, request->error);
                            request->Complete();
                          });
  return request;
}

void CurlWebClient::Run() {
  {
    // libcurl is loaded with the first request: a run that makes none never loads it.
    std::unique_lock lock(mutex_);
    firstRequest_.wait(lock, [this] { return stopping_ || !incoming_.empty(); });
    if (stopping_) {
      for (auto& t : incoming_) Fail(*t, "web client shut down");
      incoming_.clear();
      return;
    }
  }
  const CurlLibrary* library = CurlLibrary::Get();
  CURLM* multi = library ? library->multi_init() : nullptr;
  {
    // Publishing the handle or the failure under the lock leaves no gap: a request is either
    // already queued and handled by the worker, or Get sees the new state.
    std::lock_guard lock(mutex_);
    if (!multi) {
      // Without libcurl every request fails, with the reason, and the game goes on offline.
      unavailable_ = library ? "cannot start libcurl" : "no web access: " + CurlLibrary::LoadError();
      spdlog::warn("{}", unavailable_);
      for (auto& t : incoming_) Fail(*t, unavailable_);
      incoming_.clear();
      return;
    }
    multi_ = multi;
  }
  const CurlLibrary& curl = *library;
  std::vector<std::shared_ptr<Transfer>> active;
  auto release = [&curl, multi](Transfer& t) {
    curl.multi_remove_handle(multi, t.easy);
    curl.easy_cleanup(t.easy);
    t.easy = nullptr;
  };
  for (;;) {
    // Swapped out under the lock so that setting up and running transfers does not block Get.
    std::deque<std::shared_ptr<Transfer>> added;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) {
        added.swap(incoming_);
        for (auto& t : added) Fail(*t, "web client shut down");
        break;
      }
      added.swap(incoming_);
    }
    for (auto& t : added) {
      if (!Configure(curl, *t, options_) || curl.multi_add_handle(multi, t->easy) != CURLM_OK) {
        if (t->easy) curl.easy_cleanup(t->easy);
        t->easy = nullptr;
        Fail(*t, "cannot start the transfer");
        continue;
      }
      active.push_back(t);
    }

    int running = 0;
    // Does not wait for the network; it moves each transfer as far as it can go now, including the
    // ones just added.
    curl.multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl.multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      Transfer* done = nullptr;
      curl.easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&done));
      // Copied out now because the message is no longer valid once its easy handle is removed from
      // the multi handle.
      const CURLcode result = message->data.result;
      auto it = std::find_if(active.begin(), active.end(), [done](const auto& t) { return t.get() == done; });
      if (it == active.end()) continue;
      // This copy keeps the transfer alive after it leaves `active`, while its handle is still
      // being released.
      std::shared_ptr<Transfer> t = *it;
      active.erase(it);
      Finish(curl, *t, result);
      release(*t);
      // Comes after the last write to the transfer, as the main thread may take the body as soon
      // as it sees the flag.
      t->finished.store(true, std::memory_order_release);
    }
    // Sleeps up to one second but returns early on socket activity or a wakeup. A wakeup sent
    // before the poll starts is remembered, so a request queued just after the swap is not
    // delayed.
    curl.multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  for (auto& t : active) {
    // Handles are released before Fail sets the flag, so libcurl no longer writes to a transfer
    // that the main thread may read.
    release(*t);
    Fail(*t, "web client shut down");
  }
}

}  // namespace platform
