# The two commands: `make run` and `make test`; and `make install`, `make deb`,
# `make lint`.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
WINDOWS_BUILD ?= build-windows
FUZZ_TARGETS := fuzz_database fuzz_dates fuzz_typed_line fuzz_keys
# Runs of each fuzz target in `make test`: enough to keep them working, not a
# fuzzing campaign (run a target by hand with -max_total_time for that).
FUZZ_RUNS ?= 2000
CMAKE_FLAGS ?= -G Ninja -DKINSCRIBE_WERROR=ON
# Where `make install` puts the program; DESTDIR, when given, goes before it.
PREFIX ?= /usr/local

.PHONY: run test lint deps build build-sanitize build-fuzz fuzz-smoke clean sample-database install deb windows windows-test windows-zip

run: build
	$(MAKE) --no-print-directory sample-database
	cd sample && ../$(BUILD)/kinscribe

# The sample database, made anew from its description when the description or
# the tool that builds it has changed.
SAMPLE_DATABASE := sample/INDIV2.DAT sample/MARR2.DAT sample/NAME2.DAT sample/NOTES2.DAT
sample-database: $(SAMPLE_DATABASE)
$(SAMPLE_DATABASE) &: sample/family.txt $(BUILD)/build-fixture
	$(BUILD)/build-fixture sample/family.txt sample

test: build build-sanitize build-fuzz
	ctest --test-dir $(BUILD) --output-on-failure
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitize/lsan.supp:print_suppressions=0 ctest --test-dir $(SANITIZE_BUILD) --output-on-failure
	$(MAKE) --no-print-directory fuzz-smoke
	$(MAKE) --no-print-directory windows-test

deps:
	@scripts/install-deps.sh

BUILD_OPTIONS := -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKINSCRIBE_BENCHMARKS=ON
build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(BUILD_OPTIONS)
	cmake --build $(BUILD)

# clang-tidy with the checks of .clang-tidy over the program's, the tests' and
# the benchmarks' sources in the compile database of the build (configured,
# not built: nothing is generated); any finding fails it (WarningsAsErrors
# there). The database holds g++'s flags, of which clang knows not every
# warning.
LINT_JOBS ?= 2
lint: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(BUILD_OPTIONS)
	run-clang-tidy -p $(BUILD) -j $(LINT_JOBS) -quiet -extra-arg=-Wno-unknown-warning-option \
	  '^$(CURDIR)/(src|tests|bench)/'

build-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DKINSCRIBE_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD)

build-fuzz: deps
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKINSCRIBE_FUZZ=ON
	cmake --build $(FUZZ_BUILD) --target $(FUZZ_TARGETS)

# Each target over its seed corpus; what it finds new goes to a scratch
# folder, never into the committed corpus. Paths are absolute: a target may
# change its working directory.
FUZZ_DIR := $(abspath $(FUZZ_BUILD))
fuzz-smoke:
	@for target in $(FUZZ_TARGETS); do \
	  rm -rf $(FUZZ_DIR)/new-$$target && mkdir -p $(FUZZ_DIR)/new-$$target && \
	  echo "fuzz: $$target, $(FUZZ_RUNS) runs" && \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitize/lsan.supp $(FUZZ_DIR)/$$target -runs=$(FUZZ_RUNS) -timeout=20 -artifact_prefix=$(FUZZ_DIR)/ \
	    $(FUZZ_DIR)/new-$$target $(CURDIR)/tests/fuzz/corpus/$$target > $(FUZZ_DIR)/$$target.log 2>&1 || \
	    { tail -40 $(FUZZ_DIR)/$$target.log; exit 1; }; \
	done

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, $(BUILD)/kinscribe_VERSION_amd64.deb.
deb: build
	cd $(BUILD) && cpack -G DEB

# The Windows program, $(WINDOWS_BUILD)/kinscribe.exe, cross-compiled with
# mingw-w64; the sample database of its zip is made by this machine's
# build-fixture.
MINGW_CXX := x86_64-w64-mingw32-g++-posix
windows: build
	cmake -S . -B $(WINDOWS_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake \
	  -DKINSCRIBE_HOST_BUILD_FIXTURE=$(abspath $(BUILD))/build-fixture \
	  -DKINSCRIBE_HOST_E2E_TESTS=$(abspath $(BUILD))/e2e_tests \
	  -DKINSCRIBE_HOST_WITH_CUPS=$(abspath $(BUILD))/with-cups-scheduler
	cmake --build $(WINDOWS_BUILD)

# The Windows unit tests under wine; skipped, with a word, where the cross
# compiler or wine is missing.
windows-test:
	@if ! command -v $(MINGW_CXX) >/dev/null 2>&1 || ! command -v wine >/dev/null 2>&1; then \
	  echo "windows: $(MINGW_CXX) or wine is not installed; the Windows tests are skipped"; \
	else \
	  $(MAKE) --no-print-directory windows && ctest --test-dir $(WINDOWS_BUILD) --output-on-failure; \
	fi

# The release zip: $(WINDOWS_BUILD)/kinscribe-VERSION-windows-x86_64.zip.
windows-zip: windows
	cd $(WINDOWS_BUILD) && cpack -G ZIP

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(WINDOWS_BUILD)
