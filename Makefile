# Front door: `make` builds, `make run` starts kot on the sample disc, `make test` runs every test
# in a normal and in a sanitizer build, `make install` installs the program and its manual page.
JOBS ?= $(shell nproc)
BUILD := build
PREFIX ?= /usr/local
ASAN_BUILD := build-asan

.PHONY: all build asan run install test test-normal test-asan bench clean

all: build

build:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

asan:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOT_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# Only the program and the sample disc: a first run should not wait for every test to build.
run:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target kot kot-sample
	mkdir -p $(BUILD)/sample
	$(BUILD)/kot-sample $(BUILD)/sample
	KOT_DRIVES="3=$(BUILD)/sample/disc.img" $(BUILD)/kot -h -p -M $(BUILD)/sample/gaiji.map $(ARGS)

# bin/kot and share/man/man1/kot.1 under PREFIX (staged under DESTDIR when given).
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

test: test-normal test-asan

test-normal: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: asan
	UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

bench:
	bash bench/run.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
