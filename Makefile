# make run   builds the program and opens its window
# make test  builds every configuration and runs all tests
# Both first install whatever Debian packages are missing.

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

TEST_CONFIGS := gcc clang-O3 clang-O0 gcc-asan fuzz aarch64

.PHONY: all deps deps-run run test build clean $(addprefix build-,app $(TEST_CONFIGS)) $(addprefix test-,$(TEST_CONFIGS))

all: build

deps:
	@bash tools/install-deps.sh test

deps-run:
	@bash tools/install-deps.sh run

$(BUILD)/%/build.ninja:
	cmake -S . -B $(BUILD)/$* $(CMAKE_GEN) $(CONFIG_$*)

$(addprefix build-,app $(TEST_CONFIGS)): build-%: $(BUILD)/%/build.ninja
	cmake --build $(BUILD)/$* -j $(JOBS)

$(addprefix test-,$(TEST_CONFIGS)): test-%: build-%
	cd $(BUILD)/$* && ctest --output-on-failure -j $(JOBS)

build: deps build-gcc

# The program alone, without tests or benchmarks, so that running it needs
# only the build tools and Qt.
run: deps-run build-app
	$(BUILD)/app/ui/manevr

test: deps
	@set -e; for c in $(TEST_CONFIGS); do \
	  echo "== $$c =="; $(MAKE) --no-print-directory test-$$c; done

clean:
	rm -rf $(BUILD)
