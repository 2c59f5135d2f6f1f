// Dictionary forms: the input as a typed line (Shift-JIS) and as JIS codes as they stand (two
// bytes each, high byte first, up to 80), each undone into its dictionary forms, whose reasons
// are then written into buffers of several sizes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/jis_conversion.h"
#include "search/dictionary_forms.h"
#include "search/key_text.h"

namespace {

const int kRooms[] = {1, 2, 9, 64, 256};

void undo(const uint8_t* word) {
  DictionaryForms forms;
  int count = find_dictionary_forms(word, &forms);
  if (count != forms.count || count < 1 || count > kMostDictionaryForms) abort();
  for (int i = 0; i < count; ++i) {
    const DictionaryForm& form = forms.forms[i];
    if (form.length != key_length(form.key) || key_code(form.key, form.length) != 0) abort();
    if (i > 0 && (form.parent < 0 || form.parent >= i || form.rule < 0 || form.rule >= kFormRuleCount))
      abort();
    for (int room : kRooms) {
      // A buffer of exactly the room, so that a write past it is caught.
      std::vector<char> text(static_cast<size_t>(room));
      dictionary_form_reasons(forms, i, text.data(), room);
      if (memchr(text.data(), '\0', text.size()) == nullptr) abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> line(data, data + size);
  line.push_back('\0');
  uint8_t word[kKeyBytes];
  undo(line_to_jis(word, line.data()));

  size_t codes = size / 2 < kKeyCodes ? size / 2 : kKeyCodes;
  if (codes > 0) memcpy(word, data, 2 * codes);
  end_key(word, static_cast<int>(codes));
  undo(word);
  return 0;
}
