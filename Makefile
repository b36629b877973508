# The project's front door. Each target installs what is missing, configures and builds.
#   make play    build and open the game
#   make test    build and run every test: the suite, the suite again under the address,
#                undefined-behaviour and leak sanitizers, and a short run of each fuzz target
#   make build   build the game at build/trailrider
#   make fuzz    run each fuzz target for FUZZ_SECONDS (make fuzz FUZZ_SECONDS=300)
# Parts of `make test` on their own: test-suite, test-sanitized, test-fuzz.

BUILD_DIR ?= build
SANITIZE_DIR ?= build-asan
FUZZ_DIR ?= build-fuzz
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

# The sanitized suite, built with clang: its single sanitizer runtime writes every kind of
# report to a file (with g++ the undefined-behaviour reports can only go to standard
# error, where a test that runs the game binary would swallow them). -O1 with line tables
# builds quicker and still names file and line; asserts stay on; no benchmarks.
SANITIZE_CMAKE_FLAGS ?= -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	"-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" -DTRAILRIDER_SANITIZE=ON -DTRAILRIDER_BENCH=OFF
# The fuzz build: clang and libFuzzer, only the fuzz targets and the libraries they use.
FUZZ_CMAKE_FLAGS ?= -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	"-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" -DTRAILRIDER_FUZZ=ON -DTRAILRIDER_TESTS=OFF -DTRAILRIDER_BENCH=OFF
FUZZ_SECONDS ?= 60
FUZZ_TEST_SECONDS ?= 15

# Every report ends the program that made it and goes to a file, so one that a test
# swallows (a game binary a test runs) still fails `make test`. Only leaks inside system
# libraries are suppressed (scripts/lsan-suppressions.txt). Mesa's software driver is
# loaded from the start so that it is never unloaded: what it keeps until exit then stays
# reachable, and a leak report could still name its frames.
SANITIZE_REPORTS = $(CURDIR)/$(SANITIZE_DIR)/sanitizer-reports
MESA_DRIVER = $(firstword $(wildcard /usr/lib/*/dri/swrast_dri.so))
SANITIZE_ENV = \
	ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:log_path=$(SANITIZE_REPORTS)/asan \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:log_path=$(SANITIZE_REPORTS)/ubsan \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan-suppressions.txt:print_suppressions=0 \
	LD_PRELOAD=$(MESA_DRIVER)

.PHONY: all deps configure build play test test-suite test-sanitized test-fuzz fuzz bench clean \
	configure-sanitized build-sanitized configure-fuzz build-fuzz

all: build

deps:
	@bash scripts/install-deps

configure: deps
	@mkdir -p $(BUILD_DIR) && cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) > $(BUILD_DIR)/configure.log 2>&1 || (cat $(BUILD_DIR)/configure.log; exit 1)

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

play: build
	./$(BUILD_DIR)/trailrider

test: test-suite test-sanitized test-fuzz

test-suite: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

configure-sanitized: deps
	@mkdir -p $(SANITIZE_DIR) && cmake -S . -B $(SANITIZE_DIR) $(SANITIZE_CMAKE_FLAGS) > $(SANITIZE_DIR)/configure.log 2>&1 || (cat $(SANITIZE_DIR)/configure.log; exit 1)

build-sanitized: configure-sanitized
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)

test-sanitized: build-sanitized
	@rm -rf $(SANITIZE_REPORTS) && mkdir -p $(SANITIZE_REPORTS)
	@echo "sanitized suite ($(SANITIZE_DIR))"
	@cd $(SANITIZE_DIR) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS); status=$$?; \
	if [ -n "$$(ls -A $(SANITIZE_REPORTS))" ]; then \
	  cat $(SANITIZE_REPORTS)/*; echo "sanitizer reports above (kept in $(SANITIZE_REPORTS))"; exit 1; \
	fi; exit $$status

configure-fuzz: deps
	@mkdir -p $(FUZZ_DIR) && cmake -S . -B $(FUZZ_DIR) $(FUZZ_CMAKE_FLAGS) -DTRAILRIDER_FUZZ_TEST_SECONDS=$(FUZZ_TEST_SECONDS) > $(FUZZ_DIR)/configure.log 2>&1 || (cat $(FUZZ_DIR)/configure.log; exit 1)

build-fuzz: configure-fuzz
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target trailrider_fuzzers

test-fuzz: build-fuzz
	@echo "fuzz targets, $(FUZZ_TEST_SECONDS) s each ($(FUZZ_DIR))"
	@cd $(FUZZ_DIR) && ctest --output-on-failure -j $(JOBS) -L fuzz; status=$$?; \
	cat fuzz-work/*/summary 2>/dev/null; exit $$status

fuzz: build-fuzz
	@bash fuzz/run-fuzzers $(FUZZ_DIR) $(FUZZ_SECONDS)

bench: build
	@bash scripts/run-benchmarks $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR)
