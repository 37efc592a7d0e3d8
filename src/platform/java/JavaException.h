// JavaException: a Java call that failed. The message is the Java throwable's class and text
// (or why no Java runtime could be started); stackTrace() is the printed Java stack trace, or
// the message again when there is none.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class JavaException : public std::runtime_error {
 public:
  JavaException(const std::string& message, std::string stackTrace)
      : std::runtime_error(message), stackTrace_(std::move(stackTrace)) {}
  explicit JavaException(const std::string& message) : JavaException(message, message) {}
  const std::string& stackTrace() const { return stackTrace_; }

 private:
  std::string stackTrace_;
};

}  // namespace engine
