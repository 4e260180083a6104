# Two entry points on a fresh Debian machine: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Our own builds treat warnings as errors; a plain cmake build (a packager's) does not.
STRICT := -DMYRVEX_WERROR=ON

.PHONY: all deps configure build run package package-check test check lint asan tsan fuzz bench format clean

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(STRICT) $(CMAKE_FLAGS)

configure: $(BUILD)/build.ninja

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

RELEASE_FLAGS = -DCMAKE_BUILD_TYPE=Release -DMYRVEX_BUILD_TESTS=OFF -DMYRVEX_BUILD_BENCHMARKS=OFF -DCMAKE_INSTALL_PREFIX=/usr

run: deps
	cmake -S . -B build-release -G Ninja $(RELEASE_FLAGS)
	cmake --build build-release -j $(JOBS)
	@if [ -x build-release/src/gui/app/myrvex ]; then build-release/src/gui/app/myrvex; \
	else build-release/src/cli/myrvex-cli run --cities 30 --epochs 1000 --progress > /dev/null; fi

# The Debian package of a release build, in this folder: sudo apt-get install ./myrvex_*.deb
package: deps
	cmake -S . -B build-release -G Ninja $(RELEASE_FLAGS)
	rm -f build-release/myrvex_*.deb myrvex_*.deb
	cmake --build build-release -j $(JOBS) --target package
	cp build-release/myrvex_*.deb .

# The package's fields, dependencies and file list.
package-check: package
	bash tests/install/check-package.sh myrvex_*.deb build-release

# Sanitizer builds: every test under ASan+UBSan, the run engine's tests under TSan, brief fuzzing;
# then the Debian package.
check: deps lint asan tsan fuzz package-check

# Formatting and static analysis must stay clean.
lint:
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
	cppcheck --std=c++20 --enable=warning,performance,portability --quiet --inline-suppr --error-exitcode=1 -I src/core -I src/gui -I src src
	@test -f $(BUILD)/compile_commands.json || $(MAKE) configure
	git ls-files 'src/*.cpp' | xargs -P $(JOBS) -n 4 clang-tidy -p $(BUILD) --quiet --extra-arg=-Wno-unknown-warning-option --warnings-as-errors='*' 2>/dev/null

# The ASan build also holds the fuzz targets (its code instrumented for them), so that make check
# builds the readers under ASan once, not twice.
asan:
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ $(STRICT) \
	    -DMYRVEX_SANITIZE=address,undefined -DMYRVEX_BUILD_GUI=ON -DMYRVEX_BUILD_BENCHMARKS=OFF \
	    -DMYRVEX_BUILD_FUZZERS=ON -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) -L "core|threads|cli" -LE gui
	@# Qt keeps some allocations until exit, so the widget tests run without the leak check.
	cd build-asan && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
	    ctest --output-on-failure -j $(JOBS) -L gui

# Qt itself is not instrumented: its own threads (the painter's pool) are left out of the check.
tsan:
	cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ $(STRICT) \
	    -DMYRVEX_SANITIZE=thread -DMYRVEX_BUILD_GUI=ON -DMYRVEX_BUILD_BENCHMARKS=OFF
	cmake --build build-tsan -j $(JOBS) --target core_tests cli_tests tst_CMyrvexDlg
	cd build-tsan && QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="halt_on_error=1 ignore_noninstrumented_modules=1" \
	    ctest --output-on-failure -j $(JOBS) -L threads

fuzz:
	@if [ -f build-asan/fuzz/fuzz_files ]; then FUZZ_BUILD=build-asan FUZZ_REUSE=1 JOBS=$(JOBS) bash scripts/fuzz.sh; \
	else JOBS=$(JOBS) bash scripts/fuzz.sh; fi

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-release build-asan build-tsan build-fuzz myrvex_*.deb
