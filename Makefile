# Two entry points for a fresh Debian 12 machine: `make run` and `make test`.
BUILD      := build
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja

.PHONY: all deps frontend program native-tests build run test clean

all: build

deps:
	@tools/install-deps.sh

frontend: deps
	cd frontend && npm run build

# The program, with the web UI embedded, at build/bin/verdalune-docs.
program: frontend
	cmake -S native -B $(BUILD)/native $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVD_BUILD_TESTS=OFF -DCMAKE_RUNTIME_OUTPUT_DIRECTORY=$(abspath $(BUILD))/bin
	cmake --build $(BUILD)/native -j $(JOBS)

# Unit tests run under AddressSanitizer and UndefinedBehaviorSanitizer.
native-tests: deps
	cmake -S native -B $(BUILD)/native-asan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DVD_SANITIZE=ON \
	  -DVD_BUILD_PROGRAM=OFF
	cmake --build $(BUILD)/native-asan -j $(JOBS)

build: program native-tests

# Opens this repository itself: its developer guide lives in .project/docs/.
run: program
	$(BUILD)/bin/verdalune-docs "$(CURDIR)"

# A build that fails still ends with the summary line, counted as one failed suite.
test:
	@$(MAKE) --no-print-directory program native-tests || { echo "0 passed, 1 failed"; exit 1; }
	tools/run-tests.sh

clean:
	rm -rf $(BUILD) frontend/dist
