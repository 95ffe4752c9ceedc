# The user's entry to the build. `make demo` opens a drawing with groups,
# changes them with the module, saves a copy and pictures it before and after; `make test` builds
# everything and runs every test.
BUILD := build
SANITIZED := $(BUILD)/asan
JOBS ?= $(shell nproc)
# Every tree built here treats a warning as an error; WERROR=OFF builds
# with a compiler that warns where Debian's do not.
WERROR ?= ON
NATIVE_PACKAGES := cmake make g++ libgtest-dev libgmock-dev libbenchmark-dev libedit-dev
WINDOWS_PACKAGES := g++-mingw-w64-x86-64 wine64 wine
# clang with its sanitizers and libFuzzer; llvm for readable reports.
SANITIZER_PACKAGES := clang libclang-rt-14-dev llvm
# An independent reader of drawing files, for the tests (/usr/bin/python3),
# and an SVG renderer that draws the console's pictures for them.
ORACLE_PACKAGES := python3-ezdxf librsvg2-bin
# A terminal the command line's test types into; GNU parallel and jq for
# the many-drawings example.
TOOL_PACKAGES := tmux parallel jq
# The peers zqhost is measured against by make bench-peers.
PEER_PACKAGES := python3 clisp emacs-nox guile-3.0

.PHONY: build win clang sanitized demo test fuzz bench bench-peers format readme clean deps test-deps install

deps:
	@tools/deps.sh $(NATIVE_PACKAGES)

# Everything the tests need, checked at once: one install line for all of it.
test-deps:
	@tools/deps.sh $(NATIVE_PACKAGES) $(WINDOWS_PACKAGES) $(SANITIZER_PACKAGES) $(ORACLE_PACKAGES) $(TOOL_PACKAGES)

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ_WERROR=$(WERROR) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# zqhost, its host library and the module into PREFIX: PREFIX/bin/zqhost
# runs from anywhere (the three files are together in PREFIX/lib/zqhost).
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# The Windows tree: ZQ_Group.brx and the simulated host as zqsim.dll,
# cross-built with mingw-w64; its tests run under Wine. Optimised as the
# native tree, without its debug information: DWARF, which no Windows
# debugger reads, would add a third to the time the tree takes to build.
win: deps
	@tools/deps.sh $(WINDOWS_PACKAGES)
	@cmake -S . -B $(BUILD)/win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
		-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DZQ_WERROR=$(WERROR) >/dev/null
	@cmake --build $(BUILD)/win -j $(JOBS)

# The native tree built with clang instead of GCC, and its tests.
clang: deps
	@tools/deps.sh clang
	@cmake -S . -B $(BUILD)/clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ_WERROR=$(WERROR) >/dev/null
	@cmake --build $(BUILD)/clang -j $(JOBS)
	@ctest --test-dir $(BUILD)/clang --output-on-failure -j $(JOBS)

# The native tree once more, built with clang under AddressSanitizer (its
# leak check on) and UndefinedBehaviorSanitizer, and the fuzzers with it.
sanitized: deps
	@tools/deps.sh $(SANITIZER_PACKAGES)
	@cmake -S . -B $(SANITIZED) -DCMAKE_CXX_COMPILER=clang++ -DZQ_SANITIZE=ON -DZQ_WERROR=$(WERROR) >/dev/null
	@cmake --build $(SANITIZED) -j $(JOBS)

# The drawing pictured as opened and as regrouped (examples/ keeps a copy
# of each for the README).
# Quiet until the demo: only zqhost and the module are built, and the
# build's output is shown only when it fails.
demo: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ_WERROR=$(WERROR) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target zqhost ZQ_Group >$(BUILD)/demo-build.log 2>&1 || \
		{ cat $(BUILD)/demo-build.log; exit 1; }
	@$(BUILD)/bin/zqhost --open examples/groups.dxf --save $(BUILD)/groups-regrouped.dxf \
		--svg-before $(BUILD)/groups-before.svg --svg $(BUILD)/groups-after.svg \
		examples/demo.lsp < examples/demo.in
	@echo "saved $(BUILD)/groups-regrouped.dxf; pictures: $(BUILD)/groups-before.svg, $(BUILD)/groups-after.svg"

test: test-deps build win sanitized
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@ctest --test-dir $(SANITIZED) --output-on-failure -j $(JOBS)
	@ctest --test-dir $(BUILD)/win --output-on-failure -j $(JOBS)
	@grep -h "^fault sweep:\|^soak:" $(BUILD)/Testing/Temporary/LastTest.log
	@grep -h "^fuzz " $(SANITIZED)/Testing/Temporary/LastTest.log

# The README's list of the console's built-ins, from zqhost's own tables
# (a test fails while it differs).
readme: build
	@cmake -DZQHOST=$(BUILD)/bin/zqhost -DREADME=README.md -DUPDATE=ON -P tools/readme_builtins.cmake

# Each fuzzer for FUZZ_SECONDS, its corpus kept in $(SANITIZED)/fuzz.
FUZZ_SECONDS ?= 180
fuzz: sanitized
	@FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --test-dir $(SANITIZED) -R '^fuzz\.' --output-on-failure -j $(JOBS) \
		--timeout $$(($(FUZZ_SECONDS) * 2 + 300))
	@grep -h "^fuzz " $(SANITIZED)/Testing/Temporary/LastTest.log

bench: build
	@$(BUILD)/bin/group_bench
	@$(BUILD)/bin/console_bench
	@$(BUILD)/bin/selection_bench
	@$(BUILD)/bin/dxf_bench
	@$(BUILD)/bin/entity_bench
	@$(BUILD)/bin/zqhost_bench
	@$(BUILD)/bin/picture_bench

# zqhost against other interpreters on the same programs, in one run
# (bench/peers.py holds the table of programs, peers and commands).
bench-peers: build
	@tools/deps.sh $(PEER_PACKAGES)
	@python3 bench/peers.py $(BUILD)/bin/zqhost

# The C++ sources in the style .clang-format states. Only .cpp and .h files
# outside the build trees: never a drawing, a transcript or a corpus,
# whose bytes the tests compare.
FORMAT_SOURCES = $(shell find . -path ./$(BUILD) -prune -o -path ./.git -prune -o -path ./fuzz/corpus -prune \
	-o -type f \( -name '*.cpp' -o -name '*.h' \) -print)

format:
	@tools/deps.sh clang-format
	@clang-format -i $(FORMAT_SOURCES)

clean:
	rm -rf $(BUILD)
