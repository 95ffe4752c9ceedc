# The user's entry to the build. `make demo` runs the console's tour,
# `make test` builds everything and runs every test.
BUILD := build
JOBS ?= $(shell nproc)
NATIVE_PACKAGES := cmake make g++ libgtest-dev libgmock-dev libbenchmark-dev
WINDOWS_PACKAGES := g++-mingw-w64-x86-64 wine64 wine

.PHONY: build demo test bench clean deps

deps:
	@tools/deps.sh $(NATIVE_PACKAGES)

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

demo: build
	@$(BUILD)/bin/zqhost examples/demo.lsp < examples/demo.in

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
