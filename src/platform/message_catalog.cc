#include "platform/message_catalog.h"

#include <libintl.h>
#include <locale.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/message_language.h"
#include "platform/sjis_utf8.h"

#ifndef KOT_LOCALE_DIR
#define KOT_LOCALE_DIR "/usr/local/share/locale"
#endif

namespace {

constexpr char kDomain[] = "kot";
// More than the messages of the program; a message met when the room is full stays as written.
constexpr int kLookedUpCapacity = 512;
constexpr size_t kShownBytes = 48 * 1024;  // the looked-up texts, Shift-JIS
constexpr size_t kMessageBytes = 1024;     // the longest message that is looked up

struct MessageCatalogState {
  bool translated = false;
  bool utf8 = false;
  const char* folder = KOT_LOCALE_DIR;
  int count = 0;
  const char* described[kLookedUpCapacity] = {};
  const char* shown[kLookedUpCapacity] = {};
  char* shown_text = nullptr;  // kShownBytes, taken at the first lookup
  size_t shown_used = 0;
};

constinit MessageCatalogState state{};

bool catalog_exists(const char* language) {
  char path[1024];
  int n = snprintf(path, sizeof path, "%s/%s/LC_MESSAGES/%s.mo", state.folder, language, kDomain);
  return n > 0 && static_cast<size_t>(n) < sizeof path && access(path, R_OK) == 0;
}

bool is_c_locale(const char* name) { return strcmp(name, "C") == 0 || strcmp(name, "POSIX") == 0; }

// The message library ignores the language list in the C locale, and a locale this machine lacks
// leaves the C locale in place: then C.UTF-8, which every system of the library has, stands in.
bool bind_catalog(const char* language) {
  const char* locale = setlocale(LC_MESSAGES, "");
  if (!locale || is_c_locale(locale)) locale = setlocale(LC_MESSAGES, "C.UTF-8");
  if (!locale) return false;
  // The list names the chosen language alone, so the library chooses as init_message_catalog did.
  if (setenv("LANGUAGE", language, 1) != 0) return false;
  if (!bindtextdomain(kDomain, state.folder) || !bind_textdomain_codeset(kDomain, "UTF-8")) return false;
  state.translated = true;
  return true;
}

// What a terminal without UTF-8 gets for a character of a catalog that Shift-JIS lacks.
struct AsciiStandIn {
  uint32_t code;
  char ascii;
};
const AsciiStandIn kAsciiStandIns[] = {
    {0x2013, '-'},  // en dash
};

int ascii_stand_in(uint32_t code) {
  for (const AsciiStandIn& stand_in : kAsciiStandIns) {
    if (stand_in.code == code) return stand_in.ascii;
  }
  return -1;
}

// The catalog's UTF-8 text as Shift-JIS into out (room bytes, NUL-terminated). Its length, or -1
// when it does not fit.
long catalog_text_to_sjis(const char* text, char* out, size_t room) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  size_t n = strlen(text);
  size_t written = 0;
  for (size_t i = 0; i < n;) {
    uint32_t code;
    i += static_cast<size_t>(utf8_decode(s + i, n - i, code));
    char bytes[2];
    int length;
    int ascii = state.utf8 ? -1 : ascii_stand_in(code);
    if (ascii >= 0) {
      bytes[0] = static_cast<char>(ascii);
      length = 1;
    } else {
      length = state.utf8 ? unicode_to_sjis_carrying(code, bytes) : unicode_to_sjis(code, bytes);
    }
    if (written + static_cast<size_t>(length) >= room) return -1;
    memcpy(out + written, bytes, static_cast<size_t>(length));
    written += static_cast<size_t>(length);
  }
  out[written] = '\0';
  return static_cast<long>(written);
}

// The catalog's key for described: its UTF-8 form, into key (sjis_to_utf8_room(kMessageBytes)
// bytes). False when described is empty (the catalog's header) or too long to be a message.
bool catalog_key(const char* described, char* key) {
  size_t length = strlen(described);
  if (length == 0 || length >= kMessageBytes) return false;
  SjisToUtf8 converter;
  size_t used = sjis_to_utf8(converter, reinterpret_cast<const unsigned char*>(described), length, key);
  used += sjis_to_utf8_finish(converter, key + used);
  key[used] = '\0';
  return true;
}

// The catalog's text in Shift-JIS, kept in the room for looked-up texts; none when it does not
// fit.
const char* keep_catalog_text(const char* text) {
  // Converted aside first: the conversion may itself have a message to look up (when the codes
  // for characters that Shift-JIS lacks run out).
  char converted[2 * kMessageBytes];
  long written = catalog_text_to_sjis(text, converted, sizeof converted);
  if (written < 0) return nullptr;
  size_t length = static_cast<size_t>(written) + 1;
  if (!state.shown_text) state.shown_text = static_cast<char*>(malloc(kShownBytes));
  if (!state.shown_text || length > kShownBytes - state.shown_used) return nullptr;
  char* out = state.shown_text + state.shown_used;
  memcpy(out, converted, length);
  state.shown_used += length;
  return out;
}

// The catalog's text for described, kept; none when the catalog has none or it does not fit.
const char* look_up(const char* described) {
  char key[sjis_to_utf8_room(kMessageBytes)];
  if (!catalog_key(described, key)) return nullptr;
  const char* text = dgettext(kDomain, key);
  if (text == key || strcmp(text, key) == 0) return nullptr;
  return keep_catalog_text(text);
}

// The looked-up text kept for key (a written message, or a form of the catalog's), none when
// there is none.
const char* kept_text(const char* key) {
  for (int i = 0; i < state.count; ++i) {
    if (state.described[i] == key) return state.shown[i];
  }
  return nullptr;
}

// Keeps shown for key while there is room; gives shown.
const char* keep(const char* key, const char* shown) {
  if (state.count == kLookedUpCapacity) return shown;
  state.described[state.count] = key;
  state.shown[state.count++] = shown;
  return shown;
}

}  // namespace

void init_message_catalog(bool utf8) {
  state.utf8 = utf8;
  if (const char* folder = getenv("KOT_LOCALEDIR"); folder && *folder) state.folder = folder;
  MessageLanguageEnvironment env;
  env.lc_all = getenv("LC_ALL");
  env.lc_messages = getenv("LC_MESSAGES");
  env.lang = getenv("LANG");
  env.language = getenv("LANGUAGE");
  char language[256];
  if (choose_message_language(env, catalog_exists, language, sizeof language)) bind_catalog(language);
}

const char* message_text(const char* described) {
  if (!state.translated) return described;
  if (const char* shown = kept_text(described)) return shown;
  if (state.count == kLookedUpCapacity) return described;
  const char* text = look_up(described);
  return keep(described, text ? text : described);
}

// The catalog's forms live in its file for the run: each is kept under its own address.
const char* message_text_plural(const char* described, unsigned long n) {
  if (!state.translated) return described;
  char key[sjis_to_utf8_room(kMessageBytes)];
  if (!catalog_key(described, key)) return described;
  const char* form = dngettext(kDomain, key, key, n);
  if (form == key || strcmp(form, key) == 0) return described;
  if (const char* shown = kept_text(form)) return shown;
  if (state.count == kLookedUpCapacity) return described;
  const char* text = keep_catalog_text(form);
  return keep(form, text ? text : described);
}

const char* message_text_unchecked(const char* described) { return message_text(described); }

bool messages_translated() { return state.translated; }

void reset_message_catalog_state() {
  free(state.shown_text);
  if (state.translated) setlocale(LC_MESSAGES, "C");
  state = MessageCatalogState();
}

bool use_message_catalog(const char* folder, const char* language, bool utf8) {
  reset_message_catalog_state();
  state.folder = folder;
  state.utf8 = utf8;
  return bind_catalog(language);
}
