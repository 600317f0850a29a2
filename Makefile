BUILD := build
JOBS := $(shell nproc)

.PHONY: run test build package bench deps format

run: build
	$(BUILD)/app/velmor

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# The Debian package, build/velmor_<version>_<arch>.deb.
package: build
	cd $(BUILD) && cpack

# The game's start-up, memory, CPU, tick period and exit against a bare window's, on Xvfb and in
# a headless Wayland compositor, and its start-up and memory against a desktop puzzle game's.
bench: build
	@scripts/install-deps bench
	/usr/bin/python3 bench/run_bench.py $(BUILD)

# The toolkit's own sound and window icon in place of Linux's, as a Windows or macOS build has
# them: built in build-fallbacks, and every test run there once.
.PHONY: check-fallbacks
check-fallbacks: deps
	cmake -S . -B build-fallbacks -DCMAKE_BUILD_TYPE=Release -DVELMOR_PORTABLE_SERVICES=ON
	cmake --build build-fallbacks -j$(JOBS)
	cd build-fallbacks && ctest --output-on-failure -j$(JOBS)

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j$(JOBS)

deps:
	@scripts/install-deps

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i
