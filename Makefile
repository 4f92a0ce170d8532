# make run   builds the program and opens its window
# make test  builds every configuration, the Debian package, and runs all tests,
#            also those of the other Debian release's package (test-other-release),
#            and builds the release twice to compare it (test-release)
# make deb   builds the Debian package for the running release,
#            build/deb/debian<N>/manevr_<version>_<arch>.deb
# make deb-debian12, make deb-debian13  build that release's package in a clean
#            environment of it (tools/other-release.sh)
# make windows  cross-builds the Windows program, its zip and its MSI in build/windows
# make web   builds the page (WebAssembly) in build/web/site and its zip
# make run-web  serves build/web/site on the loopback and prints the address
# make release  every release file this machine makes, in build/release with
#            their SHA256SUMS
# Each first installs whatever Debian packages it needs and are missing.

BUILD := build
JOBS ?= $(shell nproc)
CMAKE_GEN := -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

# name | compiler | flags | extra options
CONFIG_app       := -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 -DBUILD_TESTING=OFF -DMANEVR_BUILD_BENCH=OFF -DMANEVR_BUILD_TOOLS=OFF
CONFIG_gcc       := -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2
CONFIG_clang-O3  := -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O3 -DMANEVR_BUILD_UI=OFF -DMANEVR_BUILD_BENCH=OFF
CONFIG_clang-O0  := -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DMANEVR_BUILD_UI=OFF -DMANEVR_BUILD_BENCH=OFF
CONFIG_gcc-asan  := -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -g" -DMANEVR_SANITIZE=ON -DMANEVR_BUILD_UI=OFF -DMANEVR_BUILD_BENCH=OFF
CONFIG_fuzz      := -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMANEVR_FUZZ=ON -DMANEVR_SANITIZE=ON -DMANEVR_BUILD_UI=OFF -DMANEVR_BUILD_BENCH=OFF
CONFIG_aarch64   := -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/aarch64.cmake -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 -DMANEVR_BUILD_UI=OFF -DMANEVR_BUILD_BENCH=OFF
# The Win32 window instead of the Qt one; its tests run under Wine.
CONFIG_windows   := -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 -DMANEVR_BUILD_BENCH=OFF -DMANEVR_BUILD_TOOLS=OFF
# The page: WebAssembly with emscripten; the core tests run under Node.
CONFIG_web       := -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/emscripten.cmake -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-Oz -DMANEVR_BUILD_BENCH=OFF -DMANEVR_BUILD_TOOLS=OFF \
                    -DMANEVR_NATIVE_TOOLS=$(CURDIR)/$(BUILD)/gcc/tools

TEST_CONFIGS := gcc clang-O3 clang-O0 gcc-asan fuzz aarch64 windows web

# The running Debian release, debian12 or debian13, and the other one.
RELEASE := debian$(shell . /etc/os-release && echo $$VERSION_ID)
OTHER_RELEASE := $(if $(filter debian12,$(RELEASE)),debian13,debian12)
RELEASES := debian12 debian13

# One time for every file that a build writes where it would write the
# clock's, so that a commit gives the same bytes at any time: the latest
# debian/changelog entry's, unless the caller sets one. CMake takes the same
# when run alone (cmake/source_date_epoch.cmake), and so does
# dpkg-buildpackage.
ifeq ($(origin SOURCE_DATE_EPOCH),undefined)
SOURCE_DATE_EPOCH := $(shell dpkg-parsechangelog -S Timestamp 2>/dev/null)
endif
ifneq ($(SOURCE_DATE_EPOCH),)
export SOURCE_DATE_EPOCH
endif

# The package is built from a copy of the source tree, so that its build
# folder and the files dpkg-buildpackage writes beside the tree stay in here;
# each release's in a folder of its own.
DEB_DIR := $(BUILD)/deb/$(RELEASE)
DEB_VERSION = $(shell dpkg-parsechangelog -S Version)
DEB_FILE = $(DEB_DIR)/manevr_$(DEB_VERSION)_$(shell dpkg --print-architecture).deb

.PHONY: all deps deps-run deps-deb deps-other-release deps-release deps-web run test build deb windows windows-artefacts windows-release \
        web web-artefacts web-release run-web native-web-tools release release-files clean $(addprefix build-,app $(TEST_CONFIGS)) \
        $(addprefix test-,$(TEST_CONFIGS) package other-release release $(RELEASES)) $(addprefix deb-,$(RELEASES))

all: build

deps:
	@bash tools/install-deps.sh test

deps-run:
	@bash tools/install-deps.sh run

deps-deb:
	@bash tools/install-deps.sh deb

deps-other-release:
	@bash tools/install-deps.sh other-release

deps-release:
	@bash tools/install-deps.sh release

deps-web:
	@bash tools/install-deps.sh web

$(BUILD)/%/build.ninja:
	cmake -S . -B $(BUILD)/$* $(CMAKE_GEN) $(CONFIG_$*)

$(addprefix build-,app $(TEST_CONFIGS)): build-%: $(BUILD)/%/build.ninja
	cmake --build $(BUILD)/$* -j $(JOBS)

$(addprefix test-,$(filter-out windows web,$(TEST_CONFIGS))): test-%: build-%
	cd $(BUILD)/$* && ctest --output-on-failure -j $(JOBS)

# emcc runs its own scripts under Node with Debian's JavaScript modules,
# which a Node from elsewhere does not look for by itself.
$(BUILD)/web/build.ninja build-web test-web web-artefacts web-release: export NODE_PATH := /usr/share/nodejs

# The page as a site that any static web server serves as it is, and its zip.
WEB_PORT ?= 8080
web: deps-web
	@$(MAKE) --no-print-directory web-artefacts

WEB_ARTEFACTS := manevr_web_zip
web-artefacts: build-web
	cmake --build $(BUILD)/web -j $(JOBS) --target $(WEB_ARTEFACTS)
	@echo "manevr: built $(BUILD)/web/site and"; cd $(BUILD)/web && ls manevr-web-*.zip

# The zip alone, without the tests.
web-release: $(BUILD)/web/build.ninja
	cmake --build $(BUILD)/web -j $(JOBS) --target $(WEB_ARTEFACTS)

# The page's tests hold it to the native build: the stored layout and the
# calculate command's texts from two tools of the gcc configuration. What
# they need is installed before anything is configured.
test-web: deps
	@$(MAKE) --no-print-directory native-web-tools build-web
	cd $(BUILD)/web && ctest --output-on-failure -j $(JOBS)
native-web-tools: $(BUILD)/gcc/build.ninja
	cmake --build $(BUILD)/gcc -j $(JOBS) --target layout_json web_cases decimal_symbols_json

run-web: web
	@echo "manevr: serving $(BUILD)/web/site at http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C ends it)"
	python3 -m http.server --bind 127.0.0.1 $(WEB_PORT) --directory $(BUILD)/web/site

# The Windows program with its zip and MSI; its tests install the MSI.
WINDOWS_ARTEFACTS := manevr_exe manevr_zip manevr_msi
WINDOWS_PACKAGES := $(BUILD)/windows/packaging/windows
windows: deps
	@$(MAKE) --no-print-directory windows-artefacts

windows-artefacts: build-windows
	cmake --build $(BUILD)/windows -j $(JOBS) --target $(WINDOWS_ARTEFACTS)
	@echo "manevr: built in $(WINDOWS_PACKAGES):"; \
	  cd $(WINDOWS_PACKAGES) && ls manevr-*.exe manevr-*.zip manevr-*.msi

# The same files alone, without the tests and the programs they run.
windows-release: $(BUILD)/windows/build.ninja
	cmake --build $(BUILD)/windows -j $(JOBS) --target $(WINDOWS_ARTEFACTS)

test-windows: windows-artefacts
	cd $(BUILD)/windows && ctest --output-on-failure -j $(JOBS)

# The packages first, then the build, also under make -j.
build: deps
	@$(MAKE) --no-print-directory build-gcc

# The program alone, without tests or benchmarks, so that running it needs
# only the build tools and Qt.
run: deps-run
	@$(MAKE) --no-print-directory build-app
	$(BUILD)/app/ui/manevr

# DEB_BUILD_OPTIONS=nocheck skips the tests that the package build runs.
deb: deps-deb
	rm -rf $(DEB_DIR)
	mkdir -p $(DEB_DIR)/manevr
	tar -c --exclude=./$(BUILD) --exclude=./.git -f - . | tar -x -C $(DEB_DIR)/manevr -f -
	cd $(DEB_DIR)/manevr && dpkg-buildpackage -b -us -uc -j$(JOBS) $(if $(filter nocheck,$(DEB_BUILD_OPTIONS)),-Pnocheck)
	@echo "manevr: built $(DEB_FILE)"

# Debian's checkers on the built package, its files, and the program
# unpacked from it on X11 and Wayland.
test-package: deb
	cmake -S tests/package -B $(BUILD)/package $(CMAKE_GEN) -DMANEVR_DEB=$(abspath $(DEB_FILE))
	cmake --build $(BUILD)/package -j $(JOBS)
	cd $(BUILD)/package && ctest --output-on-failure -j $(JOBS)

# A release's package built, and checked as test-package checks it, in clean
# environments of that release (made with mmdebstrap, kept in
# /var/cache/manevr/<release> for a day): build/deb/<release>/.
$(addprefix deb-,$(RELEASES)): deb-%: deps-other-release
	bash tools/other-release.sh deb $*

$(addprefix test-,$(RELEASES)): test-%: deps-other-release
	bash tools/other-release.sh test $*

test-other-release: test-$(OTHER_RELEASE)

# A release: every file of it that this machine makes, and the targets that
# make them (the Debian package, the Windows files and the page's zip); a part
# that joins the release is added to both lists. They are gathered in
# build/release with a SHA256SUMS file (sha256sum's format, sorted by name)
# against which a download is checked.
VERSION := $(shell sed -n 's/^project.manevr VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
RELEASE_TARGETS := deb windows-release web-release
RELEASE_FILES = $(DEB_FILE) $(addprefix $(WINDOWS_PACKAGES)/manevr-$(VERSION),.exe .zip .msi) \
                $(BUILD)/web/manevr-web-$(VERSION).zip
RELEASE_DIR := $(BUILD)/release

release: deps-release
	@$(MAKE) --no-print-directory release-files

release-files: $(RELEASE_TARGETS)
	rm -rf $(RELEASE_DIR)
	mkdir -p $(RELEASE_DIR)
	cp $(RELEASE_FILES) $(RELEASE_DIR)/
	cd $(RELEASE_DIR) && sha256sum $$(printf '%s\n' $(notdir $(RELEASE_FILES)) | LC_ALL=C sort) > SHA256SUMS
	@echo "manevr: the release in $(RELEASE_DIR):"; cat $(RELEASE_DIR)/SHA256SUMS

# The release built here and again in a copy of the tree elsewhere, under
# another time zone, umask, locale and clock: the same bytes both times.
test-release:
	bash tests/release/reproducible_test.sh $(CURDIR) $(JOBS)

test: deps
	@set -e; for c in $(TEST_CONFIGS) package other-release release; do \
	  echo "== $$c =="; $(MAKE) --no-print-directory test-$$c; done

clean:
	rm -rf $(BUILD)
