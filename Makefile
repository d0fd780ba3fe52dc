# Zelkor: the two commands of the README, and the benchmarks.
#
#   make run    install what is missing, build, start the emulator on the built-in ROM
#               (ARGS="FILE -options" hands it a file and options)
#   make install  both programs, their manual pages, the desktop entry, icon and file types
#               (PREFIX=/usr/local; DESTDIR for staging)
#   make deb    a Debian package of what make install installs: build/zelkor_VERSION_ARCH.deb
#   make test   install what is missing, build, run the whole test suite
#   make bench  build and run the benchmarks
#   make fuzz   build the fuzzing harnesses with clang and libFuzzer and run each for
#               FUZZ_SECONDS (default 60); faults found are left in build-fuzz/
#   make fuzz-coverage  the lines of each reader's source that the fuzzing corpora reach (clang)
#   make test-sanitize  the test suite built with AddressSanitizer and UBSan, and run
#
# Set-up installs the missing Debian packages with apt-get (through sudo when not root).

BUILD     ?= build
BUILD32   ?= build-m32
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?= -DCMAKE_BUILD_TYPE=Release

# Debian packages the build and the tests need; see the README for why each is here.
PACKAGES = cmake g++ make pkg-config libgtest-dev libbenchmark-dev pasmo \
           qt6-base-dev libsdl2-dev libglib2.0-dev python3-pil z80dasm ffmpeg
# Wanted but not required: the 32-bit build is skipped when it cannot be installed; clang, its
# runtime libraries (libFuzzer, the sanitizers) and llvm (the coverage tools) are needed by
# `make fuzz` and `make fuzz-coverage` alone.
OPTIONAL_PACKAGES = g++-multilib qemu-user libz80ex-dev
FUZZ_PACKAGES = clang libclang-rt-dev llvm

SUDO = $(shell [ "$$(id -u)" = 0 ] || echo sudo)

BUILD_FUZZ ?= build-fuzz
BUILD_SANITIZE ?= build-sanitize
BUILD_COVERAGE ?= build-coverage
FUZZ_SECONDS ?= 60

.PHONY: all setup setup-fuzz build run install deb test test32 test-sanitize fuzz fuzz-coverage \
        bench clean

all: build

setup:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  export DEBIAN_FRONTEND=noninteractive; \
	  $(SUDO) apt-get install -y -q $$missing || \
	    { $(SUDO) apt-get update -q && $(SUDO) apt-get install -y -q $$missing; } || exit 1; \
	fi; \
	for p in $(OPTIONAL_PACKAGES) $(FUZZ_PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || \
	    DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q --no-install-recommends $$p || \
	    echo "Optional package $$p could not be installed; going on without it."; \
	done

build: setup
	cmake -S . -B $(BUILD) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

# The desktop program; where it cannot be built (no display libraries) the headless one.
run: build
	@if [ -x $(BUILD)/bin/zelkor ]; then exec $(BUILD)/bin/zelkor $(ARGS); \
	else exec $(BUILD)/bin/zelkor-headless --frames 100; fi

# Both programs with their manual pages, and the desktop entry, icon and file types, under PREFIX
# (DESTDIR for staging), so that the desktop starts tapes, disks, programs and snapshots with it.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)
	@if [ -z "$(DESTDIR)" ]; then \
	  command -v update-mime-database >/dev/null && update-mime-database $(PREFIX)/share/mime; \
	  command -v update-desktop-database >/dev/null && \
	    update-desktop-database $(PREFIX)/share/applications; \
	  command -v gtk-update-icon-cache >/dev/null && \
	    gtk-update-icon-cache -q -t $(PREFIX)/share/icons/hicolor; \
	  true; \
	fi

# The package is made by CPack from the same install rules, under /usr; dpkg's triggers of the
# desktop, MIME and icon databases bring them up to date when it is installed.
deb: build
	cd $(BUILD) && cpack -G DEB

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory test32

# The emulation libraries, the exerciser runner and their tests, built with -m32. Where the
# kernel cannot run 32-bit programs they run under qemu's user-mode emulator; the processor
# exerciser is left out there (it would take minutes emulated; the native build runs it).
test32:
	@if ! echo 'int main(){}' | g++ -m32 -x c++ - -o /tmp/zelkor-m32-probe 2>/dev/null; then \
	  echo "No 32-bit toolchain (g++-multilib): the -m32 build is skipped."; \
	elif /tmp/zelkor-m32-probe 2>/dev/null; then \
	  cmake -S . -B $(BUILD32) $(CMAKE_ARGS) -DZELKOR_M32=ON -UCMAKE_CROSSCOMPILING_EMULATOR && \
	  cmake --build $(BUILD32) -j $(JOBS) && \
	  ctest --test-dir $(BUILD32) --output-on-failure -j $(JOBS); \
	elif command -v qemu-i386 >/dev/null; then \
	  echo "This kernel cannot run 32-bit programs: the -m32 tests run under qemu-i386."; \
	  cmake -S . -B $(BUILD32) $(CMAKE_ARGS) -DZELKOR_M32=ON \
	    -DCMAKE_CROSSCOMPILING_EMULATOR=$$(command -v qemu-i386) && \
	  cmake --build $(BUILD32) -j $(JOBS) && \
	  ctest --test-dir $(BUILD32) --output-on-failure -j $(JOBS) -E cpm_zexdoc; \
	else \
	  echo "This kernel cannot run 32-bit programs and qemu-user is missing:"; \
	  echo "the -m32 build is compiled, its tests not run."; \
	  cmake -S . -B $(BUILD32) $(CMAKE_ARGS) -DZELKOR_M32=ON && \
	  cmake --build $(BUILD32) -j $(JOBS); \
	fi

# The fuzzing harnesses of fuzz/, each run for FUZZ_SECONDS on a corpus of its own in
# $(BUILD_FUZZ)/corpus, seeded from fuzz/corpus. An input that makes a harness fail is written to
# $(BUILD_FUZZ)/fault-<reader>-*; once the fault is mended it belongs in fuzz/faults/<reader>/,
# which the test suite replays.
setup-fuzz: setup
	@for p in $(FUZZ_PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || \
	    DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q --no-install-recommends $$p || exit 1; \
	done

fuzz: setup-fuzz
	cmake -S . -B $(BUILD_FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELKOR_FUZZ=ON \
	  -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(BUILD_FUZZ) -j $(JOBS)
	@for h in $(BUILD_FUZZ)/bin/fuzz_*; do \
	  reader=$${h##*/fuzz_}; mkdir -p $(BUILD_FUZZ)/corpus/$$reader; \
	  echo "== $$reader: $(FUZZ_SECONDS) s"; \
	  $$h -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
	    -artifact_prefix=$(BUILD_FUZZ)/fault-$$reader- \
	    $(BUILD_FUZZ)/corpus/$$reader fuzz/corpus/$$reader || exit 1; \
	done

# Each harness's replay program built with clang's source coverage counters and run over the
# corpus that make fuzz grew in $(BUILD_FUZZ)/corpus (or the seeds alone before a make fuzz):
# the lines of each reader's own source files that the inputs reach.
FUZZ_REPLAYS = $(patsubst fuzz/fuzz_%.cpp,replay_%,$(wildcard fuzz/fuzz_*.cpp))
fuzz-coverage: setup-fuzz
	cmake -S . -B $(BUILD_COVERAGE) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELKOR_COVERAGE=ON \
	  -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(BUILD_COVERAGE) -j $(JOBS) --target $(FUZZ_REPLAYS)
	sh fuzz/coverage.sh $(BUILD_COVERAGE) $(BUILD_FUZZ)

# The whole test suite with AddressSanitizer and UndefinedBehaviorSanitizer; the processor
# exerciser is left out (it would run for many minutes).
test-sanitize: setup
	cmake -S . -B $(BUILD_SANITIZE) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELKOR_SANITIZE=ON
	cmake --build $(BUILD_SANITIZE) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(BUILD_SANITIZE) --output-on-failure -j $(JOBS) -E cpm_zexdoc

bench: build
	@for b in $(BUILD)/bin/bench_*; do echo "== $$b"; $$b || exit 1; done
	@echo "== bench/desktop_load.sh"; sh bench/desktop_load.sh $(BUILD)/bin/zelkor 10

clean:
	rm -rf $(BUILD) $(BUILD32) $(BUILD_FUZZ) $(BUILD_SANITIZE) $(BUILD_COVERAGE)
