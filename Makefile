# Thin wrapper around CMake: `make`, `make run`, `make test`, `make install`,
# `make package`, `make web`, and the checks CI runs: `make test-clang`,
# `make sanitize`, `make fuzz`, `make lint`; `make bench` measures speed,
# startup and memory, `make bench-web` the web edition.
BUILD ?= build
CMAKE_FLAGS ?=
# SOFT_EXTENDED=ON or OFF, when given, is passed to CMake; the build folder is
# configured again when it differs from the cached value.
SOFT_EXTENDED ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local
DESTDIR ?=

# The web edition is built in one place whatever BUILD is, so that every
# test run (make test, test-clang, sanitize, ...) shares a single build.
WEB_BUILD := build/wasm
WEB_DIR := build/web
# Emscripten's optimizer runs under the node on PATH; when that is not
# Debian's, it finds its modules only through NODE_PATH.
WEB_ENV := NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}

.PHONY: all run test install package web test-clang sanitize fuzz lint bench bench-web clean

all: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

ifneq ($(SOFT_EXTENDED),)
SOFT_EXTENDED_FLAG := -DSOFT_EXTENDED=$(SOFT_EXTENDED)
ifneq ($(shell sed -n 's/^SOFT_EXTENDED:BOOL=//p' $(BUILD)/CMakeCache.txt 2>/dev/null),$(SOFT_EXTENDED))
.PHONY: $(BUILD)/CMakeCache.txt
endif
endif

# A configure step that fails leaves no cache behind, so the next command
# configures afresh instead of tripping over a half-made folder.
$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) $(SOFT_EXTENDED_FLAG) || \
	  { rm -f $(BUILD)/CMakeCache.txt; exit 1; }

# Only the program: a compiler, CMake and make are all it needs.
run: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target autocorreccion
	@$(BUILD)/autocorreccion

# Stops with one line when GoogleTest is missing (the folder is configured
# again first, in case it has been installed since). Tests that need an
# optional tool skip themselves; their reasons follow CTest's summary.
test: all
	@blocker() { sed -n 's/^AUTOCORRECCION_TEST_BLOCKER:INTERNAL=//p' $(BUILD)/CMakeCache.txt; }; \
	if [ -n "$$(blocker)" ]; then cmake $(BUILD) >/dev/null && cmake --build $(BUILD) -j $(JOBS) >/dev/null; fi; \
	if [ -n "$$(blocker)" ]; then echo "$$(blocker)" >&2; exit 1; fi
	@JOBS=$(JOBS) ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS); status=$$?; \
	grep -h '^SKIPPED: ' $(BUILD)/Testing/Temporary/LastTest.log 2>/dev/null | sort -u; exit $$status

# The program and its manual page under $(PREFIX), staged below $(DESTDIR)
# when one is given (as packaging tools do).
install: all
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# A Debian package of the program, $(BUILD)/autocorreccion_VERSION_ARCH.deb.
package: all
	cmake --build $(BUILD) --target package

# The checks below need tools the program does not; each says which is missing.
need = @command -v $(1) >/dev/null || { echo "make $@ needs $(1): apt-get install $(2)" >&2; exit 1; }

# The web edition with emscripten: $(WEB_DIR)/index.html, the page (one
# file), and $(WEB_DIR)/autocorreccion.js, the Node entry.
web:
	$(call need,emcmake,emscripten)
	$(call need,node,nodejs)
	@[ -f $(WEB_BUILD)/CMakeCache.txt ] || $(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DSOFT_EXTENDED=ON -DWEB_OUTPUT_DIR=$(CURDIR)/$(WEB_DIR) || \
	  { rm -f $(WEB_BUILD)/CMakeCache.txt; exit 1; }
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# The same build and tests with clang++ (warnings are errors there too).
test-clang:
	$(call need,clang++,clang)
	$(MAKE) test BUILD=build-clang CMAKE_FLAGS="-DCMAKE_CXX_COMPILER=clang++"

# Every unit test and transcript under AddressSanitizer and UBSan.
sanitize:
	$(call need,clang++,clang libclang-rt-14-dev)
	$(MAKE) test BUILD=build-sanitize CMAKE_FLAGS="-DCMAKE_CXX_COMPILER=clang++ -DSANITIZE=ON"

# libFuzzer over the whole dialogue, seeded with the transcripts' inputs,
# then over the CSV reader and the table mode, seeded with the table
# fixtures, then over the reader of prefixed values and the check of what a
# prompt takes whole, seeded with the transcripts' inputs, then over the
# reader of a student's figures and the sheets corrected, seeded with the
# sheets' transcripts; FUZZ_SECONDS each. Any finding fails (and is saved as crash-* in
# the build folder, to become a transcript or a fixture).
fuzz:
	$(call need,clang++,clang libclang-rt-14-dev)
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DFUZZ=ON -DBUILD_TESTING=OFF
	cmake --build build-fuzz -j $(JOBS) --target dialogue_fuzzer csv_fuzzer prefix_fuzzer sheet_fuzzer
	rm -rf build-fuzz/corpus && mkdir -p build-fuzz/corpus && cp tests/transcripts/*.in build-fuzz/corpus/
	cd build-fuzz && ./dialogue_fuzzer -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	  -max_len=65536 -print_final_stats=1 corpus
	rm -rf build-fuzz/csv_corpus && mkdir -p build-fuzz/csv_corpus && cp tests/tables/*.csv tests/tables/calc/*.csv build-fuzz/csv_corpus/
	cd build-fuzz && ./csv_fuzzer -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	  -max_len=65536 -print_final_stats=1 csv_corpus
	rm -rf build-fuzz/prefix_corpus && mkdir -p build-fuzz/prefix_corpus && cp tests/transcripts/*.in build-fuzz/prefix_corpus/
	cd build-fuzz && ./prefix_fuzzer -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	  -max_len=4096 -print_final_stats=1 prefix_corpus
	rm -rf build-fuzz/sheet_corpus && mkdir -p build-fuzz/sheet_corpus && cp tests/transcripts/sheet_*.in build-fuzz/sheet_corpus/
	cd build-fuzz && ./sheet_fuzzer -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	  -max_len=4096 -print_final_stats=1 sheet_corpus

# clang-tidy and cppcheck over the project's own code; both must be silent.
# The web edition's own sources are checked as emscripten compiles them.
WEB_SOURCES := $(shell git ls-files '*.cpp' | xargs grep -l -e '<emscripten.h>' -e 'node_streams.h' 2>/dev/null)
lint: all
	$(call need,clang-tidy,clang-tidy)
	$(call need,cppcheck,cppcheck)
	git ls-files '*.cpp' | grep -v _fuzzer | grep -v -x -F $(addprefix -e ,$(WEB_SOURCES)) | \
	  xargs -P $(JOBS) -n 1 clang-tidy -p $(BUILD) --quiet
	@if command -v em++ >/dev/null; then \
	  flags="$$(em++ --cflags | sed 's/-mllvm [^ ]*//g')"; \
	  echo "clang-tidy: $(WEB_SOURCES)"; \
	  for source in $(WEB_SOURCES); do \
	    clang-tidy --quiet $$source -- -std=c++20 -I. $$flags -fexceptions -DAUTOCORRECCION_SOFT_EXTENDED || exit 1; \
	  done; \
	else echo "make lint: without em++ (apt-get install emscripten) the web edition's own sources go unchecked"; fi
	cppcheck --quiet --error-exitcode=1 --enable=warning,style,performance,portability \
	  --inline-suppr --std=c++20 --language=c++ -I . --library=googletest --library=.cppcheck-emscripten.cfg \
	  --suppress=missingIncludeSystem \
	  --suppressions-list=.cppcheck-suppressions $$(git ls-files '*.cpp')

# The batch benchmark against a bare scanf/printf program, startup and peak
# memory against a minimal C++ program (figures in bench/RESULTS.md).
bench: all
	BUILD="$(BUILD)" bench/run.sh

# The web edition's figures: the page in headless Chromium, and the Node
# entry per pass against the native program, hardware and software extended.
bench-web: all web
	$(MAKE) all BUILD=build-soft SOFT_EXTENDED=ON
	BUILD="$(BUILD)" SOFT_BUILD=build-soft bench/web.sh

clean:
	rm -rf $(BUILD) $(WEB_BUILD) $(WEB_DIR) build-clang build-sanitize build-fuzz build-soft build-gtest-sources build-noedit
