// The browser's HttpWorker: every transfer is an emscripten_fetch, run by the browser beside the
// page's one thread; its callbacks come between frames and file the finished transfer. No thread
// of its own, so the header's thread and queue members stay unused.
#include <emscripten/fetch.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "platform/net/HttpWorker.h"

namespace engine {
namespace {

// Transfers the browser has finished, until the worker takes them; a Shutdown starts a new
// generation, and what a transfer of an older one brings back is dropped.
std::vector<std::pair<HttpWorker::Id, WebRequest::Transfer>> g_done;
int g_running = 0;
int g_generation = 0;

struct Job {
  int generation = 0;
  HttpWorker::Id id = 0;
  WebRequest::Transfer transfer;
  std::vector<std::string> headerTexts;  // name, value, name, value...
  std::vector<const char*> headerPointers;
};

std::string Trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return s.substr(i);
}

void ReadHeaders(emscripten_fetch_t* fetch, WebRequest::Transfer& t) {
  const size_t length = emscripten_fetch_get_response_headers_length(fetch);
  if (length == 0) return;
  std::string text(length + 1, '\0');
  emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
  std::istringstream lines(text.c_str());
  std::string line;
  while (std::getline(lines, line)) {
    const auto colon = line.find(':');
    if (colon != std::string::npos) t.responseHeaders.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
  }
}

}  // namespace

namespace {

void Done(emscripten_fetch_t* fetch, bool succeeded) {
  std::unique_ptr<Job> job(static_cast<Job*>(fetch->userData));
  WebRequest::Transfer& t = job->transfer;
  t.responseCode = fetch->status;
  ReadHeaders(fetch, t);
  if (fetch->numBytes > WebRequest::kMaxResponseBytes) {
    t.transportFailed = true;
    t.error = "Response larger than " + std::to_string(WebRequest::kMaxResponseBytes) + " bytes";
  } else if (succeeded || fetch->status != 0) {
    // An HTTP error status is a response, as with curl: the caller judges the code.
    t.data.assign(fetch->data, fetch->data + fetch->numBytes);
  } else {
    t.transportFailed = true;
    t.error = fetch->statusText[0] ? std::string("Fetch failed: ") + fetch->statusText : "Fetch failed";
  }
  emscripten_fetch_close(fetch);
  if (job->generation != g_generation) return;
  --g_running;
  g_done.emplace_back(job->id, std::move(t));
}

void OnSuccess(emscripten_fetch_t* fetch) { Done(fetch, true); }
void OnError(emscripten_fetch_t* fetch) { Done(fetch, false); }

}  // namespace

HttpWorker& HttpWorker::Instance() {
  static HttpWorker worker;
  return worker;
}

HttpWorker::~HttpWorker() { Shutdown(); }

HttpWorker::Id HttpWorker::Submit(WebRequest::Transfer transfer) {
  const Id id = nextId_++;
  auto job = std::make_unique<Job>();
  job->generation = g_generation;
  job->id = id;
  job->transfer = std::move(transfer);
  const WebRequest::Transfer& t = job->transfer;
  for (const auto& [name, value] : t.headers) {
    job->headerTexts.push_back(name);
    job->headerTexts.push_back(value);
  }
  for (const std::string& s : job->headerTexts) job->headerPointers.push_back(s.c_str());
  job->headerPointers.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strncpy(attr.requestMethod, t.method.empty() ? "GET" : t.method.c_str(), sizeof attr.requestMethod - 1);
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(t.timeoutSeconds) * 1000;
  attr.requestHeaders = job->headerPointers.data();
  if (t.method == "POST") {
    attr.requestData = t.body.data();
    attr.requestDataSize = t.body.size();
  }
  attr.onsuccess = OnSuccess;
  attr.onerror = OnError;
  attr.userData = job.get();
  if (!emscripten_fetch(&attr, t.url.c_str())) {
    job->transfer.transportFailed = true;
    job->transfer.error = "Cannot start the HTTP transfer";
    g_done.emplace_back(id, std::move(job->transfer));
    return id;
  }
  ++g_running;
  job.release();  // the callback owns it now
  return id;
}

std::vector<std::pair<HttpWorker::Id, WebRequest::Transfer>> HttpWorker::TakeFinished() {
  return std::exchange(g_done, {});
}

void HttpWorker::Shutdown() {
  // Transfers under way finish in the browser; their results are no longer wanted.
  ++g_generation;
  g_done.clear();
  g_running = 0;
}

// The page has one thread: nothing can finish while this waits, so it only says whether all is done.
bool HttpWorker::WaitIdle(std::chrono::milliseconds) { return g_running == 0; }

void HttpWorker::Loop() {}

}  // namespace engine
