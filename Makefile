BUILD := build
JOBS := $(shell nproc)

# New build trees use Ninja and compile through ccache; a tree made before keeps its generator.
# With the paths under the checkout made relative, the trees share the cache: the portable
# services' tree recompiles only what differs from the game's own tree.
CONFIGURE := CMAKE_GENERATOR=Ninja CMAKE_CXX_COMPILER_LAUNCHER=ccache cmake
export CCACHE_BASEDIR := $(CURDIR)

# The parts of `make check`, one line each, run in this order; each also runs alone as
# `make check-<part>` and fails on any warning, report or finding.
CHECKS := check-page
CHECKS += check-clang
CHECKS += check-tidy
CHECKS += check-sanitize
CHECKS += check-crash
CHECKS += check-fuzz
CHECKS += check-windows
CHECKS += check-fallbacks
CHECKS += check-translations
CHECKS += check-tables

.PHONY: run test build package bench deps format check $(CHECKS) clang-tree

# The system's interpreter (it has Debian's python3-xlib) with the helpers that the end-to-end
# tests, the Windows test and the benchmark share.
TEST_PYTHON := PYTHONPATH=$(CURDIR)/tests/support /usr/bin/python3

run: build
	$(BUILD)/app/velmor

# The shared tables' server on this machine, on 127.0.0.1:8080 with its tables in
# build/tables.db, until Ctrl-C.
.PHONY: tables
tables: build
	$(BUILD)/tables/velmor-tables --listen 127.0.0.1:8080 --database sqlite:$(BUILD)/tables.db

# The tests that start PostgreSQL and a Redis Cluster of their own (label engines) are left to
# check-tables.
test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS) -LE '^engines$$'

# The translation sources in translations/ refreshed from the code: new texts come in unfinished
# for the translators, texts gone from the code are dropped.
.PHONY: translations
translations: deps
	scripts/translations update

# Every text of the code has a finished translation in every language, and none is left over.
check-translations: deps
	scripts/translations check

# The Debian packages, build/velmor_<version>_<arch>.deb and the table server's,
# build/velmor-tables_<version>_<arch>.deb.
package: build
	cd $(BUILD) && cpack && cpack --config CPackTablesConfig.cmake

# The game's start-up, memory, CPU, tick period and exit against a bare window's, on Xvfb and in
# a headless Wayland compositor, and its start-up and memory against a desktop puzzle game's.
bench: build
	@scripts/install-deps bench
	VELMOR_LAYOUT=$(BUILD)/web/tables/layout.json $(TEST_PYTHON) bench/run_bench.py $(BUILD)
	$(BUILD)/bench/tables_bench
	$(BUILD)/bench/tables_load $(BUILD)/tables/velmor-tables
	$(BUILD)/bench/tables_scale $(BUILD)/tables/velmor-tables

# The browser edition: the engine built with emscripten in build-web/, every warning an error, the
# site assembled in build-web/site/ with the art and sounds that the desktop's tree draws and the
# tables that it makes from the game's sources, and served on 127.0.0.1 (the address
# is printed). Debian's emscripten runs its JavaScript tools with the node on the PATH, which finds
# Debian's node modules only through NODE_PATH; the tests run under node, whose own fetch cannot
# load a wasm file.
WEB_BUILD := build-web
WEB_ENV := NODE_PATH=/usr/share/nodejs
.PHONY: web web-site web-test
web-site: deps
	$(CONFIGURE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j$(JOBS) --target velmor_web_assets velmor_page_tables
	$(WEB_ENV) CMAKE_GENERATOR=Ninja CMAKE_CXX_COMPILER_LAUNCHER=ccache emcmake cmake -S . -B $(WEB_BUILD) \
	  -DCMAKE_BUILD_TYPE=Release -DVELMOR_RULES_ONLY=ON -DVELMOR_WEB_ASSETS=$(CURDIR)/$(BUILD)/assets/web \
	  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DVELMOR_PAGE_TABLES=$(CURDIR)/$(BUILD)/web/tables \
	  "-DCMAKE_CROSSCOMPILING_EMULATOR=node;--no-experimental-fetch"
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j$(JOBS) --target site

web: web-site
	scripts/serve-web $(WEB_BUILD)/site

# The page's tests and benchmark drive Chromium through the npm package pinned in
# tests/page/package-lock.json, installed once; they run on the site that web-site assembles.
.PHONY: page-deps
page-deps: deps
	@[ -d tests/page/node_modules/playwright-core ] || npm ci --prefix tests/page --no-audit --no-fund
test bench: web-site page-deps

# The engine's tests, the rule tests and the score file's format tests under node, and the size
# of what the page transfers; part of `make test`.
web-test: web-site
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j$(JOBS)
	cd $(WEB_BUILD) && ctest --output-on-failure -j$(JOBS)
test: web-test

# The toolkit's own sound and window icon in place of Linux's, as a Windows or macOS build has
# them: built with GCC in build-fallbacks, every warning an error, and every test run there once.
.PHONY: check-fallbacks fallbacks-tree
fallbacks-tree: deps
	$(CONFIGURE) -S . -B build-fallbacks -DCMAKE_BUILD_TYPE=Release -DVELMOR_PORTABLE_SERVICES=ON \
	  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

check-fallbacks: fallbacks-tree
	cmake --build build-fallbacks -j$(JOBS)
	cd build-fallbacks && ctest --output-on-failure -j$(JOBS)

build: deps
	$(CONFIGURE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j$(JOBS)

# How many changes of one operator in core/, scores/ and run/ their own tests notice, each built
# in the rules' tree alone; JOBS changes are tried at once. Not in CI nor in `make check`: it
# takes some minutes.
.PHONY: mutants
mutants: deps
	scripts/mutants --workers $(JOBS)

deps:
	@scripts/install-deps

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

check: $(CHECKS)

# The table server on PostgreSQL and a Redis Cluster that the tests start themselves, as an
# unprivileged user on loopback: the store's tests, several servers on one database, and the
# faults under load.
check-tables: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS) -L '^engines$$'

# The page's modules type-checked with their JSDoc by Debian's TypeScript, as web/tsconfig.json
# has it, beside the tables the game's tree makes; nothing is emitted.
check-page: deps
	$(CONFIGURE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j$(JOBS) --target velmor_page_tables
	/usr/bin/tsc -p web

# The Clang tree, shared by check-clang and check-tidy: the compile commands tell clang-tidy how
# each file is built.
clang-tree: deps
	$(CONFIGURE) -S . -B build-clang -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
	  -DCMAKE_GLOBAL_AUTOGEN_TARGET=ON

# The whole project built with Clang, every warning an error, and its tests run in that tree.
check-clang: clang-tree
	cmake --build build-clang -j$(JOBS)
	cd build-clang && ctest --output-on-failure -j$(JOBS)

# clang-tidy with the committed .clang-tidy on every file of ours: those of the Clang tree, then
# those that only the portable services' tree builds. The toolkit's generated files (moc, rcc) are
# left out, but their headers are made first for the files that include them.
OURS := ^$(CURDIR)/(app|assets|bench|core|look|platform|run|scores|tables|tests|texts|ui|web)/
check-tidy: clang-tree fallbacks-tree
	cmake --build build-clang --target autogen -j$(JOBS)
	run-clang-tidy -p build-clang -j $(JOBS) -quiet '$(OURS)'
	files=$$(scripts/only-in-tree build-fallbacks build-clang '$(OURS)') && \
	  if [ -n "$$files" ]; then clang-tidy -p build-fallbacks --quiet $$files; fi

# The tests under AddressSanitizer with LeakSanitizer and UndefinedBehaviorSanitizer, where any
# report fails its test. The end-to-end and package tests are left out: they drive the program
# on a display or from the package, which the other trees test.
SANITIZE := -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
check-sanitize: deps
	$(CONFIGURE) -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "-DCMAKE_CXX_FLAGS=$(SANITIZE)" \
	  "-DCMAKE_EXE_LINKER_FLAGS=$(SANITIZE)"
	cmake --build build-sanitize -j$(JOBS)
	cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitize/leaks.supp \
	  ctest --output-on-failure -j$(JOBS) -E '^(e2e|package|install)\.'

# The score file's save replayed in the game's own tree: every state a power cut may leave at each
# of its calls, and each call failing in turn (tests/scores/crash).
check-crash: deps
	$(CONFIGURE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j$(JOBS) --target crash_replay crash_replay_without_flushes
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS) -L '^crash$$'

# The score file's and the game log's fuzz targets, built with clang++ and libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer.
FUZZ_BUILD := build-fuzz
.PHONY: fuzz-build
fuzz-build: deps
	$(CONFIGURE) -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DVELMOR_FUZZ_WITH_LIBFUZZER=ON \
	  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all"
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_read_score_file fuzz_record_game fuzz_read_game_log

# Each fuzz target for a bounded count of inputs (FUZZ_RUNS, 50,000 unless set); any crash fails.
.PHONY: check-fuzz
check-fuzz: fuzz-build
	tests/fuzz/run_fuzzers.sh check $(FUZZ_BUILD)

# Every fuzz target until Ctrl-C, or for FUZZ_SECONDS; the corpus grows in build-fuzz/fuzz-corpus.
.PHONY: fuzz
fuzz: fuzz-build
	tests/fuzz/run_fuzzers.sh fuzz $(FUZZ_BUILD)

# The whole game for Windows as one program, build-windows/velmor.exe: static, stripped, linked
# against the toolkit for Windows that scripts/windows-toolkit builds once per machine (about
# 20 minutes), with the icons and sounds drawn by the asset maker built for this machine; and its
# installer, build-windows/velmor-setup.exe, made with NSIS.
WINDOWS_BUILD := build-windows
.PHONY: windows
windows: deps
	$(CONFIGURE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j$(JOBS) --target velmor_make_assets
	toolkit=$$(scripts/windows-toolkit) && \
	  $(CONFIGURE) -S . -B $(WINDOWS_BUILD) \
	  -DCMAKE_TOOLCHAIN_FILE=$$toolkit/lib/cmake/Qt6/qt.toolchain.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
	  "-DCMAKE_EXE_LINKER_FLAGS=-static -s" \
	  -DVELMOR_ASSET_MAKER=$(CURDIR)/$(BUILD)/assets/velmor_make_assets
	cmake --build $(WINDOWS_BUILD) -j$(JOBS)

# For Windows, under wine: core/, scores/ and their tests cross-built with mingw-w64 alone, in a
# wine prefix of that tree's own; then velmor.exe on an Xvfb of its own, beside the Linux program
# for the score file it writes.
WINDOWS_RULES_BUILD := build-windows-rules
.PHONY: check-windows
check-windows: windows
	$(CONFIGURE) -S . -B $(WINDOWS_RULES_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DVELMOR_RULES_ONLY=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
	cmake --build $(WINDOWS_RULES_BUILD) -j$(JOBS)
	tests/windows/run_under_wine.sh $(WINDOWS_RULES_BUILD)
	cmake --build $(BUILD) -j$(JOBS) --target velmor velmor_page_tables
	VELMOR_LAYOUT=$(BUILD)/web/tables/layout.json \
	  $(TEST_PYTHON) tests/windows/program_test.py $(WINDOWS_BUILD)/velmor.exe $(BUILD)/app/velmor
	VELMOR_LAYOUT=$(BUILD)/web/tables/layout.json \
	  $(TEST_PYTHON) tests/windows/launcher_test.py $(WINDOWS_BUILD)/velmor.exe
	VELMOR_LAYOUT=$(BUILD)/web/tables/layout.json \
	  $(TEST_PYTHON) tests/windows/installer_test.py $(WINDOWS_BUILD)/velmor.exe
