# Front door: `make` builds, `make run` starts kot on the sample disc, `make test` runs every test
# in a normal and in a sanitizer build and checks what CI keeps clean (formatting, a clang build
# with warnings as errors, a short run of every fuzz target), `make install` installs the program
# with its manual page and message catalogs, `make update-po` brings po/*.po up to the marked
# messages.
JOBS ?= $(shell nproc)
BUILD := build
PREFIX ?= /usr/local
ASAN_BUILD := build-asan
CLANG_BUILD := build-clang
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 5
# Warnings are errors in every build of the tree, as in CI; WERROR=OFF to try a new compiler.
WERROR ?= ON

.PHONY: all build asan run install update-po test test-normal test-asan check-format test-clang fuzz-smoke bench clean

all: build

# The install prefix is known to the build: the program looks for its catalogs under it.
build:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOT_WERROR=$(WERROR) \
	  -DCMAKE_INSTALL_PREFIX="$(PREFIX)" $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

asan:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOT_SANITIZE=ON -DKOT_WERROR=$(WERROR) $(CMAKE_FLAGS) >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# Only the program and the sample disc: a first run should not wait for every test to build.
run:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX="$(PREFIX)" \
	  $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target kot kot-sample
	mkdir -p $(BUILD)/sample
	$(BUILD)/kot-sample $(BUILD)/sample
	KOT_DRIVES="3=$(BUILD)/sample/disc.img" KOT_LOCALEDIR="$(BUILD)/locale" $(BUILD)/kot -h -p -M $(BUILD)/sample/gaiji.map $(ARGS)

# bin/kot, share/man/man1/kot.1 and share/locale/*/LC_MESSAGES/kot.mo under PREFIX (staged under
# DESTDIR when given).
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The catalogs get every newly marked message (untranslated until someone translates it) and lose
# the messages no longer marked.
update-po: build
	cmake --build $(BUILD) --target kot_messages
	for po in po/*.po; do \
	  msgmerge --quiet --update --backup=none --add-location=file "$$po" $(BUILD)/po/kot.pot && \
	  msgattrib --no-obsolete --add-location=file -o "$$po" "$$po"; done

test: check-format test-normal test-asan test-clang fuzz-smoke

test-normal: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: asan
	UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# Every tracked C++ source as .clang-format wants it.
check-format:
	git ls-files -z '*.cc' '*.h' | xargs -0 clang-format --dry-run --Werror

# Everything, the benchmarks included, built by clang with warnings as errors.
test-clang:
	cmake -S . -B $(CLANG_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DKOT_WERROR=ON -DKOT_BENCH=ON >/dev/null
	cmake --build $(CLANG_BUILD) -j $(JOBS)

# Every fuzz target built as a libFuzzer program and run FUZZ_SECONDS on its saved corpus.
fuzz-smoke:
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DKOT_WERROR=ON -DKOT_FUZZ=ON >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	bash fuzz/smoke.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench:
	bash bench/run.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(CLANG_BUILD) $(FUZZ_BUILD)
