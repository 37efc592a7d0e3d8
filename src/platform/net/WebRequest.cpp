#include "platform/net/WebRequest.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/time/Time.h"

namespace engine {
namespace {

// Requests with the frame they were sent in: they run at the start of a later frame.
struct Queued {
  long long frame;
  std::shared_ptr<WebRequest> request;
};

std::vector<Queued>& Pending() {
  static std::vector<Queued> pending;
  return pending;
}

// "file:///a/b" and "file://a/b" both name a local path.
std::string LocalPathOf(const std::string& url) {
  std::string rest = url.substr(7);
  if (rest.rfind("localhost/", 0) == 0) rest = rest.substr(9);
  return rest;
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  auto request = std::make_shared<WebRequest>();
  request->url_ = std::move(url);
  return request;
}

std::shared_ptr<WebRequest> WebRequest::SendWebRequest() {
  if (!sent_) {
    sent_ = true;
    Pending().push_back({Time::frameCount(), shared_from_this()});
  }
  return shared_from_this();
}

void WebRequest::Run() {
  if (url_.rfind("file://", 0) == 0) {
    const std::string path = LocalPathOf(url_);
    // A folder opens like a file but throws on reading: only regular files are bodies.
    std::error_code ec;
    std::ifstream in;
    if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
    if (!in.is_open()) {
      result_ = Result::ConnectionError;
      error_ = "Cannot open file: " + path;
      responseCode_ = 404;
      return;
    }
    try {
      data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception& e) {
      data_.clear();
      result_ = Result::ConnectionError;
      error_ = "Cannot read file: " + path + ": " + e.what();
      return;
    }
    result_ = Result::Success;
    responseCode_ = 200;
    return;
  }
  result_ = Result::ConnectionError;
  error_ = "Unsupported protocol: " + url_.substr(0, url_.find(':'));
}

void WebRequest::Dispose() {
  data_.clear();
  data_.shrink_to_fit();
}

void WebRequest::CompletePending() {
  auto pending = std::move(Pending());
  Pending().clear();
  std::vector<Queued> later;
  for (Queued& q : pending) {
    // Sent earlier in this same frame (by a scene's Awake, a resource callback): next frame.
    if (q.frame >= Time::frameCount()) {
      later.push_back(std::move(q));
      continue;
    }
    q.request->Run();
    q.request->Complete();
  }
  Pending().insert(Pending().begin(), std::make_move_iterator(later.begin()), std::make_move_iterator(later.end()));
}

void WebRequest::Reset() { Pending().clear(); }

}  // namespace engine
