BUILD := build
JOBS := $(shell nproc)

.PHONY: run test build package deps format

run: build
	$(BUILD)/app/velmor

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# The Debian package, build/velmor_<version>_<arch>.deb.
package: build
	cd $(BUILD) && cpack

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j$(JOBS)

deps:
	@scripts/install-deps

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i
