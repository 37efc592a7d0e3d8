/*
 * Carries a request from sending to completion on the main thread. SendWebRequest stamps it with
 * the current frame, hands HTTP work to the worker and puts the request in Pending().
 * CompletePending later matches finished transfers to requests by id, or reads the local file on
 * the spot, then completes them. Pending() and Finished() are shared by all requests and have no
 * lock, so these calls belong on one thread.
 */
#include "platform/net/WebRequest.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "platform/net/HttpWorker.h"
#include "platform/resources/FileContents.h"
#include "platform/time/Time.h"

namespace engine {
namespace {

// Requests with the frame they were sent in: they complete at a later frame. `transfer` is
// the HTTP worker's id, 0 for local files.
struct Queued {
  long long frame;
  std::shared_ptr<WebRequest> request;
  HttpWorker::Id transfer = 0;
};

std::vector<Queued>& Pending() {
  static std::vector<Queued> pending;
  return pending;
}

// HTTP transfers that are done but not yet handed to their request.
std::unordered_map<HttpWorker::Id, WebRequest::Transfer>& Finished() {
  static std::unordered_map<HttpWorker::Id, WebRequest::Transfer> finished;
  return finished;
}

// "file:///a/b" and "file://a/b" both name a local path.
std::string LocalPathOf(const std::string& url) {
  std::string rest = url.substr(7);
  if (rest.rfind("localhost/", 0) == 0) rest = rest.substr(9);
  return rest;
}

std::string SchemeOf(const std::string& url) {
  const auto colon = url.find("://");
  if (colon == std::string::npos) return {};
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme;
}

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// A header name or value with a line break would start another header.
bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  auto request = std::make_shared<WebRequest>();
  request->url_ = std::move(url);
  return request;
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType) {
  auto request = Get(std::move(url));
  request->method_ = "POST";
  request->body_ = std::move(body);
  // Stored like any other header, so a later SetRequestHeader can still replace it before sending.
  if (!contentType.empty()) request->SetRequestHeader("Content-Type", contentType);
  return request;
}

// Calls after sending, and names or values that could break the header block, are ignored
// silently. A repeated name matches in any case and keeps its first spelling with the new value.
void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
  if (sent_ || name.empty() || HasLineBreak(name) || HasLineBreak(value)) return;
  for (auto& [n, v] : headers_) {
    if (SameName(n, name)) {
      v = value;
      return;
    }
  }
  headers_.emplace_back(name, value);
}

void WebRequest::SetTimeout(int seconds) {
  if (!sent_) timeoutSeconds_ = seconds > 0 ? seconds : kDefaultTimeoutSeconds;
}

std::string WebRequest::GetResponseHeader(const std::string& name) const {
  for (const auto& [n, v] : responseHeaders_) {
    if (SameName(n, name)) return v;
  }
  return {};
}

std::shared_ptr<WebRequest> WebRequest::SendWebRequest() {
  if (!sent_) {
    sent_ = true;
    // The queue holds a shared reference, so the request survives until completion even if the
    // sender drops its own. This requires the request to be owned by a shared_ptr, as Get and Post
    // make it.
    Queued q{Time::frameCount(), shared_from_this()};
    const std::string scheme = SchemeOf(url_);
    if (scheme == "http" || scheme == "https") {
      // Fields are copied, not moved, so url() and method() still answer after sending.
      Transfer t;
      t.method = method_;
      t.url = url_;
      t.body = body_;
      t.headers = headers_;
      t.timeoutSeconds = timeoutSeconds_;
      q.transfer = HttpWorker::Instance().Submit(std::move(t));
    }
    Pending().push_back(std::move(q));
  }
  return shared_from_this();
}

// Also takes every address that isn't http or https, so a bad one fails at completion rather than
// at sending. Files borrow the codes 200 and 404, letting callers test them like HTTP responses.
void WebRequest::RunFile() {
  if (url_.rfind("file://", 0) == 0) {
    const std::string path = LocalPathOf(url_);
    std::string why;
    auto text = ReadFileContents(path, why);
    if (!text) {
      result_ = Result::ConnectionError;
      error_ = "Cannot open file: " + path + ": " + why;
      responseCode_ = 404;
      return;
    }
    data_.assign(text->begin(), text->end());
    result_ = Result::Success;
    responseCode_ = 200;
    return;
  }
  result_ = Result::ConnectionError;
  const std::string scheme = SchemeOf(url_);
  error_ = scheme.empty() ? "Malformed address: " + url_ : "Unsupported protocol: " + scheme;
}

void WebRequest::TakeTransfer(Transfer&& t) {
  responseCode_ = t.responseCode;
  responseHeaders_ = std::move(t.responseHeaders);
  if (t.transportFailed) {
    result_ = Result::ConnectionError;
    error_ = t.error;
    return;
  }
  // Moved before the status is judged, so a 404 page's body stays readable; a transport failure
  // has already returned with none.
  data_ = std::move(t.data);
  if (responseCode_ >= 400) {
    result_ = Result::ProtocolError;
    error_ = "HTTP " + std::to_string(responseCode_);
  } else {
    result_ = Result::Success;
  }
}

void WebRequest::Dispose() {
  data_.clear();
  // Clearing alone would keep the capacity, up to the size of the whole response.
  data_.shrink_to_fit();
}

void WebRequest::CompletePending() {
  for (auto& [id, transfer] : HttpWorker::Instance().TakeFinished()) Finished().emplace(id, std::move(transfer));
  // The list is taken out first, so a request sent during a completion is appended to the emptied
  // queue and can't disturb this loop.
  auto pending = std::move(Pending());
  Pending().clear();
  std::vector<Queued> later;
  for (Queued& q : pending) {
    // Sent earlier in this same frame (by a scene's Awake, a resource callback): next frame.
    if (q.frame >= Time::frameCount()) {
      later.push_back(std::move(q));
      continue;
    }
    if (q.transfer != 0) {
      auto it = Finished().find(q.transfer);
      // The transfer is still running; the request is tried again at the next call.
      if (it == Finished().end()) {
        later.push_back(std::move(q));
        continue;
      }
      q.request->TakeTransfer(std::move(it->second));
      Finished().erase(it);
    } else {
      q.request->RunFile();
    }
    q.request->Complete();
  }
  // Waiting requests go back in front of those added meanwhile, preserving the order of sending.
  Pending().insert(Pending().begin(), std::make_move_iterator(later.begin()), std::make_move_iterator(later.end()));
}

// Dropped requests stay InProgress, and since they count as sent, sending them again does nothing.
void WebRequest::Reset() {
  Pending().clear();
  HttpWorker::Instance().Shutdown();
  Finished().clear();
}

bool WebRequest::WaitForNetworkIdle(std::chrono::milliseconds timeout) {
  return HttpWorker::Instance().WaitIdle(timeout);
}

}  // namespace engine
