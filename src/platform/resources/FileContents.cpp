#include "platform/resources/FileContents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// Closes the descriptor on every way out.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

std::string Reason(int error) { return std::string("cannot be read: ") + std::strerror(error); }

// Where the text first nests deeper than `limit`, or nothing. A flat scan, so that no recursion
// ever meets the unbounded input; strings are skipped with their escapes.
std::optional<std::size_t> TooDeepAt(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::nullopt;
}

}  // namespace

std::string SizeText(std::uintmax_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KB";
  return std::to_string(bytes) + " bytes";
}

std::optional<std::string> ReadFileContents(const std::filesystem::path& file, std::string& error, std::uintmax_t maxBytes) {
  // Opened first and checked after, so what is checked is what is read. O_NONBLOCK keeps a FIFO
  // from blocking the open; it is refused just below.
  Descriptor in{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (in.fd < 0) {
    error = Reason(errno);
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(in.fd, &info) != 0) {
    error = Reason(errno);
    return std::nullopt;
  }
  if (S_ISDIR(info.st_mode)) {
    error = "a folder, not a file";
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    error = "not a regular file";
    return std::nullopt;
  }
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    error = "larger than " + SizeText(maxBytes) + " (" + std::to_string(info.st_size) + " bytes)";
    return std::nullopt;
  }
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(in.fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      error = Reason(errno);
      return std::nullopt;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
    // Grown since it was looked at: still no more than the limit.
    if (bytes.size() > maxBytes) {
      error = "larger than " + SizeText(maxBytes);
      return std::nullopt;
    }
  }
  return bytes;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool WriteFileContents(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
  std::string temp = file.string() + ".tmp-XXXXXX";
  // mkstemp makes the file with O_EXCL: a link of that name is never followed.
  Descriptor out{::mkostemp(temp.data(), O_CLOEXEC)};
  if (out.fd < 0) {
    error = std::string("cannot be written: ") + std::strerror(errno);
    return false;
  }
  // mkstemp's 0600, widened to what a file made the ordinary way would get.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(out.fd, 0666 & ~mask);
  const bool written = WriteAll(out.fd, bytes) && ::fsync(out.fd) == 0;
  const int writeError = errno;
  const int fd = out.fd;
  out.fd = -1;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(temp.c_str(), file.c_str()) != 0) {
    error = std::string("cannot be written: ") + std::strerror(!written ? writeError : errno);
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

std::optional<nlohmann::ordered_json> ParseJson(std::string_view text, std::string& error) {
  if (const auto at = TooDeepAt(text, kMaxJsonDepth)) {
    error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels at byte " + std::to_string(*at);
    return std::nullopt;
  }
  try {
    return nlohmann::ordered_json::parse(text.begin(), text.end());
  } catch (const nlohmann::ordered_json::exception& e) {
    // nlohmann's text begins "[json.exception.parse_error.101] parse error at line 1, ...".
    std::string what = e.what();
    if (const auto close = what.find("] "); what.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
      what.erase(0, close + 2);
    error = "not valid JSON: " + what;
    return std::nullopt;
  }
}

std::optional<nlohmann::ordered_json> ReadJsonFile(const std::filesystem::path& file, std::string& error,
                                                  std::uintmax_t maxBytes) {
  const auto text = ReadFileContents(file, error, maxBytes);
  if (!text) return std::nullopt;
  return ParseJson(*text, error);
}

}  // namespace engine
