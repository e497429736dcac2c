#include "toolkit/Singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace toolkit {

std::string TypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> readable(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  std::string name = (status == 0 && readable) ? readable.get() : type.name();
  // Game classes live in the global namespace; drop any qualifier a test type may carry.
  if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}

}  // namespace toolkit
