BUILD := build
JOBS := $(shell nproc)

# The parts of `make check`, one line each, run in this order; each also runs alone as
# `make check-<part>` and fails on any warning, report or finding.
CHECKS := check-clang

.PHONY: run test build package bench deps format check $(CHECKS)

run: build
	$(BUILD)/app/velmor

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# The Debian package, build/velmor_<version>_<arch>.deb.
package: build
	cd $(BUILD) && cpack

# The game's start-up, memory, CPU, tick period and exit against a bare window's, on Xvfb.
bench: build
	/usr/bin/python3 bench/run_bench.py $(BUILD)

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j$(JOBS)

deps:
	@scripts/install-deps

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

check: $(CHECKS)

# The whole project built with Clang, every warning an error, and its tests run in that tree.
check-clang: deps
	cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
	cmake --build build-clang -j$(JOBS)
	cd build-clang && ctest --output-on-failure -j$(JOBS)
