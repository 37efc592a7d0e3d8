#include "platform/net/WebRequest.h"

#include <fstream>
#include <iterator>

namespace engine {
namespace {

std::vector<std::shared_ptr<WebRequest>>& Pending() {
  static std::vector<std::shared_ptr<WebRequest>> pending;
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
    Pending().push_back(shared_from_this());
  }
  return shared_from_this();
}

void WebRequest::Run() {
  if (url_.rfind("file://", 0) == 0) {
    const std::string path = LocalPathOf(url_);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      result_ = Result::ConnectionError;
      error_ = "Cannot open file: " + path;
      responseCode_ = 404;
      return;
    }
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
  for (auto& request : pending) {
    request->Run();
    request->Complete();
  }
}

void WebRequest::Reset() { Pending().clear(); }

}  // namespace engine
