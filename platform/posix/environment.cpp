#include "platform/environment.h"

#include <cstdlib>

namespace langexport {

std::optional<std::string> environmentVariable(const std::string& name) {
  // The tool never sets variables, so reading them from any thread is safe.
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace langexport
