// The chooser of the messages' language: the input split at NUL bytes into the values of LC_ALL,
// LC_MESSAGES, LANG and LANGUAGE, with a catalog for every language of two letters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/message_language.h"

namespace {

bool two_letters(const char* language) { return strlen(language) == 2; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string values[4];
  size_t at = 0;
  for (std::string& value : values) {
    if (at > text.size()) break;
    size_t end = text.find('\0', at);
    if (end == std::string::npos) end = text.size();
    value = text.substr(at, end - at);
    at = end + 1;
  }
  MessageLanguageEnvironment env;
  env.lc_all = values[0].c_str();
  env.lc_messages = values[1].c_str();
  env.lang = values[2].c_str();
  env.language = values[3].c_str();
  for (size_t room : {size_t{1}, size_t{3}, size_t{64}}) {
    char chosen[64];
    if (choose_message_language(env, two_letters, chosen, room) && strlen(chosen) >= room) abort();
  }
  return 0;
}
