# Thin wrapper around CMake: `make`, `make run`, `make test`, `make install`,
# `make package`.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all run test install package clean

all: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

run: all
	@$(BUILD)/autocorreccion

test: all
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The program and its manual page under $(PREFIX), staged below $(DESTDIR)
# when one is given (as packaging tools do).
install: all
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# A Debian package of the program, $(BUILD)/autocorreccion_VERSION_ARCH.deb.
package: all
	cmake --build $(BUILD) --target package

clean:
	rm -rf $(BUILD)
