// The shell completion scripts: each loads in its shell and completes an option (from the
// program's own option table), a file name after an option that takes a FILE, and a keyword
// (the dictionary's headings through kot --complete). A shell that is not installed is skipped.
#include <gtest/gtest.h>

#include <string>

#include "run_kot.h"
#include "search/search_test_dictionary.h"
#include "temp_dir.h"

namespace {

using search_testing::LeafLayout;

class ShellCompletion : public ::testing::Test {
 protected:
  void SetUp() override {
    search_testing::SearchDictionary d;
    d.index(
        {0x91, LeafLayout::variable, {{"りんかく", "outline"}, {"りんりん", "ringing"}, {"あお", "blue"}}});
    image_ = d.write(dir_.path(), "sample.img");
    std::string binary = KOT_BINARY;
    environment_ = "env -u LC_ALL LANG=C.UTF-8 HOME=" + dir_.path() +
                   " PATH=" + binary.substr(0, binary.rfind('/')) + ":/usr/bin:/bin ";
  }

  static bool installed(const std::string& shell) {
    return testing_support::command_output("command -v " + shell) != "";
  }
  // What the shell prints for script (run with -c), stderr included.
  std::string run(const std::string& shell, const std::string& script) {
    std::string path = dir_.path() + "/script";
    FILE* f = fopen(path.c_str(), "w");
    fputs(script.c_str(), f);
    fclose(f);
    return testing_support::command_output(environment_ + shell + " " + path + " 2>&1");
  }

  testing_support::TempDir dir_;
  std::string image_;
  std::string environment_;
  const std::string scripts_ = std::string(KOT_SOURCE_DIR) + "/completion/";
};

TEST_F(ShellCompletion, Bash) {
  if (!installed("bash")) GTEST_SKIP() << "no bash";
  std::string out = run("bash --norc", "source " + scripts_ +
                                           "kot.bash\n"
                                           "complete -p kot\n"
                                           "show() { COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); _kot; "
                                           "printf '%s\\n' \"${COMPREPLY[@]}\"; }\n"
                                           "show kot --cat\n"
                                           "show kot --comp\n"
                                           "show kot -f " +
                                           image_.substr(0, image_.size() - 4) +
                                           "\n"
                                           "show kot -f " +
                                           image_ + " りん\n");
  EXPECT_EQ(out, "complete -F _kot kot\n--catalog\n--complete\n" + image_ + "\nりんかく\nりんりん\n");
}

TEST_F(ShellCompletion, Zsh) {
  if (!installed("zsh")) GTEST_SKIP() << "no zsh";
  // The completion system's builtins stand in for themselves: compadd prints what it is given
  // (filtered by the prefix as zsh filters, unless -U), _files says it was asked.
  std::string out = run(
      "zsh -f",
      "autoload -U compinit && compinit -u -d " + dir_.path() +
          "/zcompdump\n"
          "fpath=(" +
          scripts_ +
          " $fpath); autoload -U _kot && print loaded\n"
          "compadd() { local all=0; while [[ $1 != -- ]]; do [[ $1 == -U ]] && all=1; shift; done; shift\n"
          "  local w; for w in \"$@\"; do [[ $all == 1 || $w == ${PREFIX}* ]] && print -r -- $w; done }\n"
          "_files() { print files }\n"
          "show() { words=(\"$@\"); CURRENT=$#; PREFIX=${words[-1]}; source " +
          scripts_ +
          "_kot }\n"
          "show kot --cat\n"
          "show kot -q x\n"
          "show kot -f " +
          image_ + " りん\n");
  EXPECT_EQ(out, "loaded\n--catalog\nfiles\nりんかく\nりんりん\n");
}

TEST_F(ShellCompletion, Fish) {
  if (!installed("fish")) GTEST_SKIP() << "no fish";
  std::string out = run("fish --no-config", "source " + scripts_ +
                                                "kot.fish\n"
                                                "complete -C 'kot --cat'\n"
                                                "complete -C 'kot -f " +
                                                image_.substr(0, image_.size() - 4) +
                                                "'\n"
                                                "complete -C 'kot -f " +
                                                image_ + " りん'\n");
  EXPECT_EQ(out,
            "--catalog\tlist the dictionaries (of the disc, -q or -f)\n" + image_ + "\nりんかく\nりんりん\n");
}

}  // namespace
