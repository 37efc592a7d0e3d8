/*
 * Runs HTTP requests on one background thread through a curl multi handle. Submit queues a
 * transfer under the mutex and starts or wakes the thread; Loop turns each queued transfer into a
 * Job, drives the jobs together and moves the results to the finished list, which TakeFinished
 * empties. The mutex guards the queue, the finished list, the running count and the stop flag,
 * while the jobs belong to the loop's thread alone. A failure, even to load libcurl, comes back as
 * a finished transfer with its error text.
 */
#include "platform/net/HttpWorker.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>

#include "platform/net/CurlLibrary.h"

namespace engine {
namespace {

// libcurl's functions; only reached once Submit has loaded it.
const CurlLibrary& Curl() {
  std::string unused;
  return *CurlLibrary::Get(unused);
}

// One transfer on the curl multi handle.
struct Job {
  HttpWorker::Id id = 0;
  WebRequest::Transfer transfer;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  bool tooLarge = false;

  // The easy handle goes before the header list it points to. A handle that was added to the multi
  // handle must be taken off it before its Job is destroyed.
  ~Job() {
    if (easy) Curl().easy_cleanup(easy);
    if (headers) Curl().slist_free_all(headers);
  }
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  Job* job = static_cast<Job*>(user);
  const size_t n = size * count;
  auto& body = job->transfer.data;
  // Counts the bytes after decompression, so a small compressed response that unpacks beyond the
  // limit is stopped here, where the size limit set in MakeJob sees only the transfer's own size.
  // The flag lets Finish tell this abort from other write errors.
  if (body.size() + n > WebRequest::kMaxResponseBytes) {
    job->tooLarge = true;
    return 0;  // aborts the transfer
  }
  body.insert(body.end(), data, data + n);
  return n;
}

std::string Trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return s.substr(i);
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  Job* job = static_cast<Job*>(user);
  const size_t n = size * count;
  std::string line(data, n);
  // A new status line starts the headers of a redirected (or 100-continued) response.
  if (line.rfind("HTTP/", 0) == 0) {
    job->transfer.responseHeaders.clear();
    return n;
  }
  // Splits at the first colon only: "Host: a:80" gives "Host" and "a:80". The blank line that ends
  // the headers has no colon and is skipped.
  const auto colon = line.find(':');
  if (colon != std::string::npos) {
    job->transfer.responseHeaders.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
  }
  return n;
}

std::unique_ptr<Job> MakeJob(HttpWorker::Id id, WebRequest::Transfer transfer) {
  auto job = std::make_unique<Job>();
  job->id = id;
  job->transfer = std::move(transfer);
  // libcurl keeps raw pointers to the Job, its error buffer and its body, so the Job must stay at
  // one address while the handle lives; moving the unique_ptr does not move it.
  WebRequest::Transfer& t = job->transfer;
  CURL* e = job->easy = Curl().easy_init();
  if (!e) return job;
  Curl().easy_setopt(e, CURLOPT_URL, t.url.c_str());
  // Keeps libcurl from using signals for timeouts, which does not suit a process with several
  // threads.
  Curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  Curl().easy_setopt(e, CURLOPT_ERRORBUFFER, job->errorBuffer);
  Curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  Curl().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  Curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  Curl().easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  Curl().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  Curl().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  Curl().easy_setopt(e, CURLOPT_TIMEOUT, static_cast<long>(t.timeoutSeconds));
  Curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT, static_cast<long>(t.timeoutSeconds));
  Curl().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(WebRequest::kMaxResponseBytes));
  Curl().easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");  // whatever curl can decode
  Curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  Curl().easy_setopt(e, CURLOPT_WRITEDATA, job.get());
  Curl().easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
  Curl().easy_setopt(e, CURLOPT_HEADERDATA, job.get());
  Curl().easy_setopt(e, CURLOPT_PRIVATE, job.get());
  for (const auto& [name, value] : t.headers) {
    job->headers = Curl().slist_append(job->headers, (name + ": " + value).c_str());
  }
  // No "Expect: 100-continue" round trip before a body.
  job->headers = Curl().slist_append(job->headers, "Expect:");
  Curl().easy_setopt(e, CURLOPT_HTTPHEADER, job->headers);
  // Any method other than "POST" goes out as a GET, without the body. The explicit size lets a
  // body contain zero bytes.
  if (t.method == "POST") {
    Curl().easy_setopt(e, CURLOPT_POST, 1L);
    Curl().easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
    Curl().easy_setopt(e, CURLOPT_POSTFIELDS, t.body.data());
  } else {
    Curl().easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }
  return job;
}

void Finish(Job& job, CURLcode code) {
  WebRequest::Transfer& t = job.transfer;
  Curl().easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &t.responseCode);
  // An HTTP error status such as 404 still counts as a completed transfer: the code and body are
  // kept and transportFailed is not set.
  if (code == CURLE_OK) return;
  t.transportFailed = true;
  if (job.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    t.error = "Response larger than " + std::to_string(WebRequest::kMaxResponseBytes) + " bytes";
  } else {
    t.error = job.errorBuffer[0] ? std::string(Curl().easy_strerror(code)) + ": " + job.errorBuffer
                                 : std::string(Curl().easy_strerror(code));
  }
  t.data.clear();
}

}  // namespace

HttpWorker& HttpWorker::Instance() {
  static HttpWorker worker;
  return worker;
}

HttpWorker::~HttpWorker() { Shutdown(); }

HttpWorker::Id HttpWorker::Submit(WebRequest::Transfer transfer) {
  std::string why;
  // Done before taking the mutex, so a slow first load does not block the other methods.
  const CurlLibrary* curl = CurlLibrary::Get(why);
  std::lock_guard lock(mutex_);
  const Id id = nextId_++;
  if (curl && !thread_.joinable() && !multi_) multi_ = curl->multi_init();
  if (!multi_) {
    transfer.transportFailed = true;
    transfer.error = curl ? "Cannot start the HTTP transport" : "Cannot start the HTTP transport: " + why;
    finished_.emplace_back(id, std::move(transfer));
    return id;
  }
  queued_.emplace_back(id, std::move(transfer));
  if (!thread_.joinable()) {
    stop_ = false;
    thread_ = std::thread([this] { Loop(); });
  } else if (multi_) {
    // Cuts the loop's poll short; otherwise the new transfer could wait up to a second.
    Curl().multi_wakeup(static_cast<CURLM*>(multi_));
  }
  return id;
}

std::vector<std::pair<HttpWorker::Id, WebRequest::Transfer>> HttpWorker::TakeFinished() {
  std::lock_guard lock(mutex_);
  return std::exchange(finished_, {});
}

void HttpWorker::Shutdown() {
  std::thread thread;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    if (multi_) Curl().multi_wakeup(static_cast<CURLM*>(multi_));
    thread = std::move(thread_);
  }
  // Joined without the mutex, because Loop needs it to see the stop flag and to exit. The multi
  // handle is freed only after the join, since the loop uses it until then.
  if (thread.joinable()) thread.join();
  std::lock_guard lock(mutex_);
  if (multi_) Curl().multi_cleanup(static_cast<CURLM*>(multi_));
  multi_ = nullptr;
  queued_.clear();
  finished_.clear();
  running_ = 0;
  stop_ = false;
  idle_.notify_all();
}

bool HttpWorker::WaitIdle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // Finished transfers that nobody has taken yet do not count as work. The result is false when
  // the timeout passes first.
  return idle_.wait_for(lock, timeout, [this] { return queued_.empty() && running_ == 0; });
}

void HttpWorker::Loop() {
  CURLM* multi = nullptr;
  {
    std::lock_guard lock(mutex_);
    multi = static_cast<CURLM*>(multi_);
  }
  std::list<std::unique_ptr<Job>> jobs;
  for (;;) {
    std::deque<std::pair<Id, WebRequest::Transfer>> incoming;
    {
      std::lock_guard lock(mutex_);
      if (stop_) break;
      incoming.swap(queued_);
      // Counted under the same lock as the swap, so WaitIdle cannot see transfers as neither
      // queued nor running: 3 queued become 0 queued and 3 running in one step.
      running_ += static_cast<int>(incoming.size());
    }
    for (auto& [id, transfer] : incoming) {
      auto job = MakeJob(id, std::move(transfer));
      if (!job->easy || Curl().multi_add_handle(multi, job->easy) != CURLM_OK) {
        job->transfer.transportFailed = true;
        job->transfer.error = "Cannot start the HTTP transfer";
        std::lock_guard lock(mutex_);
        finished_.emplace_back(job->id, std::move(job->transfer));
        --running_;
        if (queued_.empty() && running_ == 0) idle_.notify_all();
        continue;
      }
      jobs.push_back(std::move(job));
    }
    int active = 0;
    Curl().multi_perform(multi, &active);
    int left = 0;
    while (CURLMsg* msg = Curl().multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Job* done = nullptr;
      Curl().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &done);
      // Copied out first, because removing the handle invalidates msg.
      const CURLcode code = msg->data.result;
      Curl().multi_remove_handle(multi, msg->easy_handle);
      auto it = std::find_if(jobs.begin(), jobs.end(), [&](const auto& j) { return j.get() == done; });
      if (it == jobs.end()) continue;
      Finish(**it, code);
      std::lock_guard lock(mutex_);
      finished_.emplace_back((*it)->id, std::move((*it)->transfer));
      --running_;
      // Destroys the Job and its easy handle, so the id and transfer have to be moved out before
      // this.
      jobs.erase(it);
      if (queued_.empty() && running_ == 0) idle_.notify_all();
    }
    // Returns early on socket activity or a wakeup; the timeout is only the longest wait, 100 ms
    // with jobs and 1000 ms without.
    Curl().multi_poll(multi, nullptr, 0, jobs.empty() ? 1000 : 100, nullptr);
  }
  // Reached on stop: unfinished jobs are dropped without a result.
  for (auto& job : jobs) Curl().multi_remove_handle(multi, job->easy);
  jobs.clear();
}

}  // namespace engine
