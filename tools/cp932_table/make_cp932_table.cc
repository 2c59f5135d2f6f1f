// Writes the code page 932 tables of src/platform/sjis_utf8.cc as C++ source, asking the build
// machine's iconv once for every character, so that kot itself never loads a converter:
//   kCp932ToUnicode[lead slot][trail - 0x40]: the BMP character of each two-byte code, 0 for none
//     (no character, or only a private use one);
//   kUnicodeToCp932[]: every BMP character outside the private use area that code page 932 has,
//     by character, with its Shift-JIS code (below 0x100: a single byte).
// Usage: make_cp932_table OUTPUT.cc
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

bool is_lead(unsigned b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool is_trail(unsigned b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }
bool is_private_use(uint32_t code) { return code >= 0xE000 && code <= 0xF8FF; }

int convert(iconv_t cd, const char* in, size_t n, unsigned char* out, size_t room) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in);
  size_t src_left = n;
  char* dst = reinterpret_cast<char*>(out);
  size_t dst_left = room;
  if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<size_t>(-1) || src_left != 0) return -1;
  return static_cast<int>(room - dst_left);
}

// A character as the four big-endian bytes of UCS-4, iconv's own form.
void put_ucs4(uint32_t code, char* out) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(code >> (24 - 8 * i));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  iconv_t to_unicode = iconv_open("UCS-4BE", "CP932");
  iconv_t to_sjis = iconv_open("CP932", "UCS-4BE");
  if (to_unicode == reinterpret_cast<iconv_t>(-1) || to_sjis == reinterpret_cast<iconv_t>(-1)) {
    fputs("make_cp932_table: iconv has no CP932\n", stderr);
    return 1;
  }
  FILE* out = fopen(argv[1], "w");
  if (!out) return 1;
  fputs("// Made by tools/cp932_table/make_cp932_table from the build machine's iconv.\n", out);
  fputs("#include \"platform/cp932_table.h\"\n\n", out);
  fputs("const uint16_t kCp932ToUnicode[kCp932Leads][kCp932Trails] = {\n", out);
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (!is_lead(lead)) continue;
    fputs("    {", out);
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      uint32_t code = 0;
      if (is_trail(trail)) {
        char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        unsigned char buffer[8];
        int n = convert(to_unicode, in, 2, buffer, sizeof buffer);
        code = n == 4 ? static_cast<uint32_t>(buffer[0] << 24 | buffer[1] << 16 | buffer[2] << 8 | buffer[3])
                      : 0;
        // Only characters of the Basic Multilingual Plane outside the private use area count.
        if (code > 0xFFFF || code < 0x80 || is_private_use(code)) code = 0;
      }
      fprintf(out, "%u,", static_cast<unsigned>(code));
    }
    fputs("},\n", out);
  }
  fputs("};\n\nconst Cp932Pair kUnicodeToCp932[] = {\n", out);
  int count = 0;
  for (uint32_t code = 0x80; code <= 0xFFFF; ++code) {
    if ((code >= 0xD800 && code <= 0xDFFF) || is_private_use(code)) continue;
    char ucs4[4];
    put_ucs4(code, ucs4);
    unsigned char buffer[4];
    int n = convert(to_sjis, ucs4, 4, buffer, sizeof buffer);
    unsigned sjis = n == 1 ? buffer[0] : n == 2 ? static_cast<unsigned>(buffer[0] << 8 | buffer[1]) : 0;
    if (sjis == 0) continue;
    fprintf(out, "    {0x%04X, 0x%04X},\n", static_cast<unsigned>(code), sjis);
    ++count;
  }
  fprintf(out, "};\n\nconst int kUnicodeToCp932Count = %d;\n", count);
  iconv_close(to_unicode);
  iconv_close(to_sjis);
  return fclose(out) == 0 ? 0 : 1;
}
