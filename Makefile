# Thin wrapper around CMake: `make`, `make run`, `make test`.
BUILD ?= build
CMAKE_FLAGS ?=
# SOFT_EXTENDED=ON or OFF, when given, is passed to CMake; the build folder is
# configured again when it differs from the cached value.
SOFT_EXTENDED ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all run test clean

all: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

ifneq ($(SOFT_EXTENDED),)
SOFT_EXTENDED_FLAG := -DSOFT_EXTENDED=$(SOFT_EXTENDED)
ifneq ($(shell sed -n 's/^SOFT_EXTENDED:BOOL=//p' $(BUILD)/CMakeCache.txt 2>/dev/null),$(SOFT_EXTENDED))
.PHONY: $(BUILD)/CMakeCache.txt
endif
endif

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) $(SOFT_EXTENDED_FLAG)

run: all
	@$(BUILD)/autocorreccion

test: all
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
