# Two commands do everything on a fresh Debian 12 machine:
#   make test   install what is missing, configure, build, run every test
#   make run    install what is missing, build, start the program on the simulated controller
#   make test PRESET=debug    the same with address and undefined-behaviour sanitizers
PRESET ?= default
# The build tree of the preset, as CMakePresets.json places it: build, build-debug, ...
BUILD_DIR ?= $(if $(filter default,$(PRESET)),build,build-$(PRESET))
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: deps configure build test run bench clean format screenshot package

deps:
	./scripts/install-deps.sh

configure: deps
	cmake --preset $(PRESET)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# Only the program it starts: the tests and benchmarks are built by `make test` and `make bench`.
run: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target vlsetup
	$(BUILD_DIR)/gui/vlsetup --simulate

# The README's pictures of the main window after a Read (also in English), of the measurement
# dialog during a run (also on a dark palette), of the update's question and progress and of the
# kept sets: the Qt window tests save them in the build tree, from where they are copied to docs/.
SCREENSHOTS = screenshot-main screenshot-main-en screenshot-speed screenshot-speed-dark \
  screenshot-update-question screenshot-update-progress screenshot-kept-sets
screenshot: build
	rm -f $(SCREENSHOTS:%=$(BUILD_DIR)/screenshots/%.png)
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/tests/gui/gui_tests \
	  --gtest_filter='Time/Program.*/VirtualTime:SpeedPlot.GrowsWithEachWindowOfARunAndKeepsItAfterTheEnd:SpeedPlot.OnADarkPaletteThePropellerCurveStaysInSight:ProgramUpdate.*:ProgramKeptSets.*:Scenes/EnglishProgram.*/EveryWindowAfterARead'
	for s in $(SCREENSHOTS); do cp $(BUILD_DIR)/screenshots/$$s.png docs/$$s.png; done

bench: build
	for b in $(BUILD_DIR)/bench/*/bench_*; do [ -x "$$b" ] && "$$b"; done

format:
	find . -path './build*' -prune -o -path './.git' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR)

# The Debian package build-package/vlsetup_<version>_<arch>.deb, built in a tree of its own with
# Debian's hardening flags (dpkg-buildflags with hardening=+all: fortified functions, strong stack
# protector, read-only relocations bound at start, PIE). The package checks of `make test` look
# at this package when it exists, else at one made from the binaries of the default tree.
PACKAGE_DIR = build-package
package: deps
	export DEB_BUILD_MAINT_OPTIONS=hardening=+all; \
	cmake -S . -B $(PACKAGE_DIR) -DCMAKE_BUILD_TYPE=None \
	  -DVL_BUILD_TESTS=OFF -DVL_BUILD_BENCH=OFF -DVL_BUILD_FUZZ=OFF \
	  "-DCMAKE_CXX_FLAGS=$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	  "-DCMAKE_EXE_LINKER_FLAGS=$$(dpkg-buildflags --get LDFLAGS)"
	cmake --build $(PACKAGE_DIR) -j $(JOBS)
	cd $(PACKAGE_DIR) && cpack --config CPackConfig.cmake

# Builds the fuzz targets with clang (preset "fuzz") and runs each for FUZZ_TIME seconds, 30
# unless given. The seeds of fuzz/corpus/<target> are copied into build-fuzz/corpus/<target>,
# where new inputs go too; crashing ones go to build-fuzz/artifacts. Every target runs; the
# command fails at the end when any of them found a crash.
# The Windows programs, cross-built with MinGW-w64 into build-windows/ (preset windows), and
# their tests under Wine in a prefix of that tree. The cross compiler and Wine are installed
# when missing, beside the packages of the Linux build (the header-only libraries and
# GoogleTest's sources come from those).
WINDOWS_PACKAGES = g++-mingw-w64-x86-64-posix wine64 nsis zip imagemagick xdotool
.PHONY: windows windows-test
windows:
	./scripts/install-deps.sh $(WINDOWS_PACKAGES)
	cmake --preset windows
	cmake --build build-windows -j $(JOBS)

windows-test: windows
	ctest --test-dir build-windows --output-on-failure -j $(JOBS)

# The Windows back end under Wine against the Linux one on the same line: the cost of one serial
# call and a whole Read on each link, each against the protocol's floor (bench/win32).
.PHONY: windows-bench
windows-bench: windows build
	tests/win32/wine.sh start $(CURDIR)/build-windows/wine-prefix-bench
	LD_PRELOAD=$(CURDIR)/build-windows/wine-host/libvl_modem_shim.so \
	  VL_WINE=$(CURDIR)/tests/win32/wine.sh VL_WINE_PREFIX=$(CURDIR)/build-windows/wine-prefix-bench \
	  VL_WINDOWS_BUILD=$(CURDIR)/build-windows VL_LINUX_CLI=$(CURDIR)/$(BUILD_DIR)/cli/vlsetup-cli \
	  build-windows/wine-host/wine_port_bench; \
	  status=$$?; tests/win32/wine.sh stop $(CURDIR)/build-windows/wine-prefix-bench; exit $$status

# The Windows installer build-windows/vlsetup-<version>-setup.exe (NSIS, per user, no
# administrator rights) and build-windows/vlsetup-<version>-windows.zip of the three programs.
.PHONY: windows-package
windows-package: windows
	cmake --build build-windows --target windows_package

# The README's picture of the native window after a Read under Wine: the program test saves it
# in the build tree, from where it is converted to docs/.
.PHONY: windows-screenshot
windows-screenshot: windows
	rm -f build-windows/screenshots/screenshot-windows.bmp
	ctest --test-dir build-windows -R win32gui_program_tests --output-on-failure
	convert build-windows/screenshots/screenshot-windows.bmp docs/screenshot-windows.png

.PHONY: fuzz
fuzz:
	./scripts/install-deps.sh clang libclang-rt-14-dev
	cmake --preset fuzz
	cmake --build build-fuzz -j $(JOBS)
	@failed=""; for b in $(CURDIR)/build-fuzz/fuzz/fuzz_*; do t=$${b##*/fuzz_}; \
	  mkdir -p $(CURDIR)/build-fuzz/corpus/$$t $(CURDIR)/build-fuzz/artifacts; \
	  cp -n $(CURDIR)/fuzz/corpus/$$t/* $(CURDIR)/build-fuzz/corpus/$$t/; \
	  echo "== $$t"; \
	  $$b -max_total_time=$(or $(FUZZ_TIME),30) -timeout=10 -print_final_stats=1 \
	    -artifact_prefix=$(CURDIR)/build-fuzz/artifacts/$$t- \
	    $(CURDIR)/build-fuzz/corpus/$$t || failed="$$failed $$t"; \
	done; \
	if [ -n "$$failed" ]; then echo "crashes found by:$$failed (see build-fuzz/artifacts)"; exit 1; fi
